// kelvo-bank-preview: the program behind `kelvo-bank preview`, which runs it in its place.
// It alone of the tool links Qt Widgets and the question window.
#include "PreviewProgram.h"

int main(int argc, char *argv[])
{
    return runPreviewProgram(argc, argv);
}
