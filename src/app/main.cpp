#include "KwolteApplication.h"
#include "RunKwolte.h"

int main(int argc, char** argv)
{
    kwolte::KwolteApplication app(argc, argv);
    return kwolte::runKwolte(app);
}
