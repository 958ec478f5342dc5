// Stampel's entry point: the start-up routine.

#include <QApplication>

#include "app/startup/startup.h"

int main(int argc, char** argv)
{
    return stampel::runProgram(argc, argv);
}
