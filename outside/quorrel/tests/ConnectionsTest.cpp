/*
 * Connects a test decoder to a test video sink and checks how the connection is renegotiated
 * afterwards. The graph's own connect settles on I420; ConnectVideoConnecter then tries for
 * top-down RGB32, which lets the decoder write into the sink's bitmap through the sink's
 * allocator, and ReconnectPin renegotiates after a format change. Both need a connected pin and a
 * stopped graph. The results are read back from the sink's pin, and where no better type can be
 * had the former connection must still be there.
 */
#include <outside/quorrel/CBitMapEx.h>
#include <outside/quorrel/Connections.h>

#include "VideoTestFilters.h"

#include <platform/testing/GraphFixture.h>

namespace {

class Connections : public GraphFixture {
protected:
    void SetUp() override
    {
        GraphFixture::SetUp();
        runWithoutClock();
        m_decoder = add(new TestDecoder, u"Decoder");
        m_sink = add(new TestVideoSink, u"Sink");
    }

    // The connection as the graph's own connect makes it: the decoder's first type the sink accepts.
    void connectAsRendered() { ASSERT_EQ(m_graph->ConnectDirect(m_decoder->pin(), m_sink->pin(), nullptr), S_OK); }

    CMediaType connectionType() const
    {
        CMediaType type;
        // EXPECT rather than ASSERT, because ASSERT macros only work in functions that return
        // void; on failure the type is returned as it stands.
        EXPECT_EQ(m_sink->pin()->ConnectionMediaType(&type), S_OK);
        return type;
    }

    static LONG heightOf(const CMediaType& type)
    {
        // Reads the format block as a VIDEOINFOHEADER without looking at the format type, so pass
        // only types that carry one. A negative height means top-down rows.
        return reinterpret_cast<VIDEOINFOHEADER*>(type.pbFormat)->bmiHeader.biHeight;
    }

    // Plain pointers to the filters given to add() in SetUp; the tests reach the pins through them
    // and do not delete them.
    TestDecoder* m_decoder = nullptr;
    TestVideoSink* m_sink = nullptr;
};

TEST_F(Connections, TheDecoderWritesEachFrameStraightIntoTheSinksBitmap)
{
    connectAsRendered();
    ASSERT_EQ(connectionType().subtype, MEDIASUBTYPE_I420);
    EXPECT_EQ(m_sink->pin()->videoAllocator(), nullptr) << "YUV goes through an ordinary allocator";

    ASSERT_EQ(ConnectVideoConnecter(m_graph.get(), m_sink->pin()->connecter()), S_OK);
    const CMediaType type = connectionType();
    EXPECT_EQ(type.subtype, MEDIASUBTYPE_RGB32);
    EXPECT_EQ(heightOf(type), -4) << "top-down rows, as the bitmap has them";
    CVideoAllocator* allocator = m_sink->pin()->videoAllocator();
    ASSERT_NE(allocator, nullptr) << "the decoder took the sink's own allocator";

    // What the sink does once it knows the size: its bitmap's pixels become the allocator's memory.
    ALLOCATOR_PROPERTIES negotiated{};
    ASSERT_EQ(allocator->GetProperties(&negotiated), S_OK);
    // 8 pixels across, 4 rows, 4 bytes each: 128 bytes, which is also what a 32-bit bitmap of that
    // size holds, as its rows need no padding.
    EXPECT_EQ(negotiated.cbBuffer, 8 * 4 * 4);
    CBitMapEx bitmap;
    ASSERT_EQ(bitmap.Instance(8, 4, Gdiplus::PixelFormat32bppRGB), Gdiplus::Ok);
    // Set while the graph is still stopped, so that the first frame already lands in the bitmap.
    ASSERT_EQ(allocator->SetPointer(bitmap.Bits(), negotiated.cbBuffer), S_OK);

    ASSERT_EQ(m_control->Pause(), S_OK);
    // Two different values, so the second frame must really be written and cannot pass on what the
    // first left behind.
    for (BYTE value : {BYTE{0x40}, BYTE{0x41}}) {
        BYTE* written = nullptr;
        ASSERT_EQ(m_decoder->pin()->Deliver(value, &written), S_OK);
        EXPECT_EQ(written, bitmap.Bits());
        EXPECT_EQ(m_sink->pin()->m_received, bitmap.Bits());
        // Byte 127, the last of the bitmap: the frame fills it to its end.
        EXPECT_EQ(bitmap.Bits()[8 * 4 * 4 - 1], value);
    }
}

TEST_F(Connections, KeepsTheFormerTypeWhenTheDecoderCannotWriteTopDownRgb)
{
    m_decoder->pin()->m_writes_top_down = false;
    connectAsRendered();
    // Succeeds although the type stays I420: failing to get the better type is no error as long as
    // the former connection is back.
    ASSERT_EQ(ConnectVideoConnecter(m_graph.get(), m_sink->pin()->connecter()), S_OK);
    EXPECT_EQ(connectionType().subtype, MEDIASUBTYPE_I420);
    EXPECT_EQ(m_sink->pin()->GetConnected(), m_decoder->pin());

    // A connection that is already top-down RGB32 is left as it is.
    m_decoder->pin()->m_writes_top_down = true;
    // Disconnect breaks only the pin it is given, so both ends need a call before they can be
    // connected again.
    m_graph->Disconnect(m_decoder->pin());
    m_graph->Disconnect(m_sink->pin());
    const CMediaType top_down = DecodedType(MEDIASUBTYPE_RGB32, 8, -4);
    ASSERT_EQ(m_graph->ConnectDirect(m_decoder->pin(), m_sink->pin(), &top_down), S_OK);
    // Counted after the direct connect, so any further connection made by ConnectVideoConnecter
    // would show.
    const int connections = m_sink->pin()->m_connections;
    ASSERT_EQ(ConnectVideoConnecter(m_graph.get(), m_sink->pin()->connecter()), S_OK);
    EXPECT_EQ(m_sink->pin()->m_connections, connections) << "not reconnected";
    EXPECT_NE(m_sink->pin()->videoAllocator(), nullptr);
}

TEST_F(Connections, RefusesWhatItCannotReconnect)
{
    EXPECT_EQ(ConnectVideoConnecter(nullptr, m_sink->pin()->connecter()), E_POINTER);
    EXPECT_EQ(ConnectVideoConnecter(m_graph.get(), nullptr), E_POINTER);
    // Both arguments are valid here; what is missing is a connection, as nothing has been
    // connected yet.
    EXPECT_EQ(ConnectVideoConnecter(m_graph.get(), m_sink->pin()->connecter()), VFW_E_NOT_CONNECTED);
    EXPECT_EQ(ReconnectPin(m_graph.get(), m_sink->pin()), VFW_E_NOT_CONNECTED);
    EXPECT_EQ(ReconnectPin(nullptr, m_sink->pin()), E_POINTER);
    EXPECT_EQ(ReconnectPin(m_graph.get(), nullptr), E_POINTER);

    connectAsRendered();
    ASSERT_EQ(m_control->Run(), S_OK);
    // The pins are connected now, so the running graph is the only reason left to refuse.
    EXPECT_EQ(ConnectVideoConnecter(m_graph.get(), m_sink->pin()->connecter()), VFW_E_NOT_STOPPED);
    EXPECT_EQ(ReconnectPin(m_graph.get(), m_decoder->pin()), VFW_E_NOT_STOPPED);
    EXPECT_EQ(connectionType().subtype, MEDIASUBTYPE_I420) << "a running graph keeps its connection";
    EXPECT_EQ(m_sink->pin()->GetConnected(), m_decoder->pin());
}

TEST_F(Connections, ReconnectPinNegotiatesTheChangedFormatFromEitherEnd)
{
    connectAsRendered();
    struct Case {
        const char* name;
        IPin* pin;
        LONG width;
    };
    // Each case asks for another width than the one before, so a connection left unchanged cannot
    // pass.
    const Case cases[] = {{"from the output", m_decoder->pin(), 16}, {"from the input", m_sink->pin(), 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Changes only what the decoder offers; the connection keeps its old width until the pins
        // negotiate again.
        m_decoder->pin()->m_width = c.width;
        ASSERT_EQ(ReconnectPin(m_graph.get(), c.pin), S_OK);
        // Held in a local because pbFormat points into memory that the CMediaType frees when it is
        // destroyed.
        const CMediaType type = connectionType();
        EXPECT_EQ(reinterpret_cast<VIDEOINFOHEADER*>(type.pbFormat)->bmiHeader.biWidth, c.width);
    }
}

} // namespace
