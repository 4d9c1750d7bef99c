/*
 * Hands the command line to runApplication and returns its exit status.
 */
#include "app/application.h"

int main(int argc, char** argv)
{
    return hl::runApplication(argc, argv);
}
