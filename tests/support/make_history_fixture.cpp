// Writes the test history (three children over four weeks) to the file named,
// for the screenshots and by-hand trials of the parents' window.
#include "HistoryFixture.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: make_history_fixture <kwolte.sqlite>\n", stderr);
        return 2;
    }
    return HistoryFixture::write(QString::fromLocal8Bit(argv[1]), HistoryFixture::threeChildren()) ? 0 : 1;
}
