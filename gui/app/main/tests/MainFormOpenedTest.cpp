// The main window as the program opens it, with the real engine: what its creation made of the form.
#include "MainWindowFixture.h"

#include <gui/components/tests/SkinCoverage.h>

using MainFormOpened = MainWindowFixture;

// The creation skins the window and loads the empty preview's picture: nothing is left without its look.
TEST_F(MainFormOpened, TheSkinCoversEveryComponentOfTheOpenedWindow)
{
    TfrmMain* window = open();
    EXPECT_EQ(SkinCoverage(window), "");
}
