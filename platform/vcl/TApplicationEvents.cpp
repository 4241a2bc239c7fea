/*
 * Puts its own handler in Application->OnException and keeps the earlier one, to pass exceptions
 * on to it and to restore it at the end.
 */
#include <platform/vcl/TApplicationEvents.h>

TApplicationEvents::TApplicationEvents(TComponent* AOwner) : TComponent(AOwner), m_previous(Application->OnException)
{
    Application->OnException = [this](TObject* Sender, const Exception& E) {
        if (OnException)
            OnException(Sender, E);
        else if (m_previous)
            m_previous(Sender, E);
        else
            Application->ShowException(E);
    };
}

TApplicationEvents::~TApplicationEvents()
{
    Application->OnException = m_previous;
}
