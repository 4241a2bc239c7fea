// A component that takes the application's events for its owner while it exists: the exceptions that reach the
// application go to its OnException (or, while that is empty, where they went before it was made).
//
// GUI thread only. Made and freed in turn with other such components (the last made is freed first).
#pragma once

#include <platform/vcl/TApplication.h>

class TOVARI_EXPORT TApplicationEvents : public TComponent {
public:
    explicit TApplicationEvents(TComponent* AOwner);
    ~TApplicationEvents() override;

    TExceptionEvent OnException;

private:
    TExceptionEvent m_previous;
};
