// A graph made through COM, with helpers to add test filters.
#pragma once

#include <platform/testing/TestFilters.h>

#include <gtest/gtest.h>

class GraphFixture : public ::testing::Test {
protected:
    // A failed ASSERT leaves SetUp early, but TearDown still runs, so the pointers may be null
    // there.
    void SetUp() override
    {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC, IID_IFilterGraph2, m_graph.putVoid()),
                  S_OK);
        m_control = m_graph.as<IMediaControl>(IID_IMediaControl);
        m_events = m_graph.as<IMediaEventEx>(IID_IMediaEventEx);
        m_seeking = m_graph.as<IMediaSeeking>(IID_IMediaSeeking);
        ASSERT_TRUE(m_control && m_events && m_seeking);
    }
    void TearDown() override
    {
        if (m_control)
            m_control->Stop();
        // Each interface must be released before CoUninitialize, which ends COM for this thread.
        m_seeking.reset();
        m_events.reset();
        m_control.reset();
        m_graph.reset();
        CoUninitialize();
    }

    // Unclocked: samples are shown as fast as they come.
    void runWithoutClock() { ASSERT_EQ(m_graph.as<IMediaFilter>(IID_IMediaFilter)->SetSyncSource(nullptr), S_OK); }

    // The local reference ends with this call. The returned plain pointer then relies on the
    // reference the graph took in AddFilter, so use it only while the filter is in the graph.
    template<typename T>
    T* add(T* filter, LPCWSTR name)
    {
        ComPtr<IBaseFilter> held(static_cast<IBaseFilter*>(filter));
        EXPECT_EQ(m_graph->AddFilter(filter, name), S_OK);
        return filter;
    }

    // GetPin adds no reference: the caller must not release the pin, and the filter must outlive
    // its use.
    static IPin* pinOf(CBaseFilter* filter) { return filter->GetPin(0); }

    ComPtr<IFilterGraph2> m_graph;
    ComPtr<IMediaControl> m_control;
    ComPtr<IMediaEventEx> m_events;
    ComPtr<IMediaSeeking> m_seeking;
};
