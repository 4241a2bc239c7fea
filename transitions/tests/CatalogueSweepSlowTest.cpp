#include "CatalogueSweep.h"

TEST(CatalogueSweep, MasksAndSlidesStayInsideTheirBuffersAtFullSizes)
{
    SweepCatalogue({{1920, 1088}, {2560, 1440}, {2049, 2}, {2, 2049}}, {1, 2, 3, 25});
}
