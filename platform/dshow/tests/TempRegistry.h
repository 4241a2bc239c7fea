// A program folder of its own for one test, so registrations go into a registry nobody else reads.
#pragma once

#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>

class TempRegistry {
public:
    const TempFolder& folder() const { return m_folder; }

private:
    TempFolder m_folder;
    ScopedEnvironment m_program_folder{"TOVARI_PROGRAM_DIR", m_folder.root()};
};
