#include "KwolteApplication.h"

int main(int argc, char** argv)
{
    kwolte::KwolteApplication app(argc, argv);
    return 0;
}
