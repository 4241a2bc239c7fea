#include "CatalogueSweep.h"

TEST(CatalogueSweep, MasksAndSlidesStayInsideTheirBuffersAtSmallSizes)
{
    SweepCatalogue({{1, 1}, {7, 5}, {720, 480}}, {1, 2, 3, 25});
}
