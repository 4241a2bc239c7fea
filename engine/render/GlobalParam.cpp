// The work bitmaps.
#include <engine/render/GlobalParam.h>

GlobalParam g_para;

void GlobalParam::UnInstanceAll()
{
    // A bitmap added to GlobalParam needs an entry here too, or this call leaves its pixels
    // allocated.
    for (CBitMapEx* bitmap : {&m_Target, &m_MotionA, &m_MotionB, &m_Temp, &m_SourceA, &m_SourceB, &m_ReadySource,
                              &m_Ground, &m_ReadyGround, &m_Frame, &m_ReadyFrame})
        bitmap->UnInstance();
}
