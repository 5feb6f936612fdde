// The container-side helpers: the extender's dispatch face over typed getters, and the route from a
// control's site to the host's file service.

#include <gtest/gtest.h>

#include <map>

#include "fake_site.h"
#include "platform/com/site.h"

using namespace plat::com;

namespace {

// Most getters return fixed values. Only Left and Tag keep what is written, in m_left and m_tag,
// so the test can see a dispPut arrive; the other setters throw the value away.
class Extender : public ExtenderBase {
public:
    std::string name() override { return "Clock1"; }
    std::int16_t index() override { return 3; }
    float left() override { return m_left; }
    void setLeft(float v) override { m_left = v; }
    float top() override { return 0; }
    void setTop(float) override {}
    float width() override { return 1440; }
    void setWidth(float) override {}
    float height() override { return 720; }
    void setHeight(float) override {}
    bool visible() override { return true; }
    void setVisible(bool) override {}
    bool tabStop() override { return false; }
    void setTabStop(bool) override {}
    std::string tag() override { return m_tag; }
    void setTag(std::string v) override { m_tag = std::move(v); }
    RefPtr<IDispatch> parent() override { return nullptr; }
    std::int32_t hWnd() override { return 77; }

    float m_left = 0;
    std::string m_tag;
};

// An in-memory file service keyed by file number. Writing appends and reading consumes from the
// front, so writing 3 bytes and then reading 3 gives them back in order.
class Files : public Object<IHostFileService> {
public:
    std::map<int, std::vector<std::uint8_t>> files;
    std::int32_t readBytes(std::int16_t n, std::uint8_t* buf, std::uint16_t count) override {
        // operator[] creates an empty entry for a number that was never written, so a read from it
        // fails with 62 and does not throw.
        auto& f = files[n];
        // A short read returns 62 and leaves both the buffer and the stored bytes untouched.
        if (f.size() < count) return 62; // input past end of file
        std::copy(f.begin(), f.begin() + count, buf);
        f.erase(f.begin(), f.begin() + count);
        return 0;
    }
    std::int32_t writeBytes(std::int16_t n, const std::uint8_t* buf, std::uint16_t count) override {
        files[n].insert(files[n].end(), buf, buf + count);
        return 0;
    }
};

// A FakeSite that also answers IHostObject, and through it hands out its Files object for
// SID_HostFileService only.
class HostSite : public testing_com::FakeSite, public IHostObject {
public:
    RefPtr<Files> service = makeRef<Files>();
    HRESULT queryInterface(const Guid& iid, void** out) override {
        // The IHostObject face is handed out with an added reference, as queryInterface requires;
        // every other interface id goes to FakeSite.
        if (iid == IHostObject::IID) {
            *out = static_cast<IHostObject*>(this);
            addRef();
            return S_OK;
        }
        return FakeSite::queryInterface(iid, out);
    }
    // Both faces share FakeSite's single reference count.
    std::uint32_t addRef() override { return FakeSite::addRef(); }
    std::uint32_t release() override { return FakeSite::release(); }
    HRESULT queryService(const Guid& sid, void** out) override {
        if (sid != SID_HostFileService) return E_NOINTERFACE;
        return service->queryInterface(IHostFileService::IID, out);
    }
};

} // namespace

TEST(Extender, TypedGettersAnswerByName) {
    auto ext = makeRef<Extender>();
    // Each getter's value comes back as a Variant of its own type: text for Name, 16 bits for
    // index, 32 bits for hWnd.
    EXPECT_EQ(dispGet(*ext, "Name").str(), "Clock1");
    EXPECT_EQ(dispGet(*ext, "index").i2(), 3);
    EXPECT_EQ(dispGet(*ext, "hWnd").i4(), 77);
    // The values are converted on the way in: int32 120 becomes the float 120, and int16 5 becomes
    // the text "5".
    dispPut(*ext, "Left", Variant(std::int32_t{120}));
    EXPECT_EQ(ext->m_left, 120.0f);
    dispPut(*ext, "Tag", Variant(std::int16_t{5}));
    EXPECT_EQ(ext->m_tag, "5");
    // Name has no setter, so a put raises DispException.
    EXPECT_THROW(dispPut(*ext, "Name", Variant("x")), DispException);
}

TEST(HostFileService, ReachedFromTheSiteThroughTheHostObject) {
    auto site = makeRef<HostSite>();
    // The cast picks the IControlSite face of the multiply derived HostSite.
    auto files = hostFileService(static_cast<IControlSite*>(site.get()));
    ASSERT_TRUE(files);
    const std::uint8_t out[] = {1, 2, 3};
    EXPECT_EQ(files->writeBytes(2, out, 3), 0);
    std::uint8_t in[3] = {};
    EXPECT_EQ(files->readBytes(2, in, 3), 0);
    EXPECT_EQ(in[2], 3);
    // The earlier read consumed all three bytes, so even a one-byte read now reports end of file.
    EXPECT_NE(files->readBytes(2, in, 1), 0);

    // A site without a host object, or no site at all, offers no service.
    auto plain = makeRef<testing_com::FakeSite>();
    // A plain FakeSite does not answer IHostObject, so it yields no service, and a null site
    // yields none either.
    EXPECT_FALSE(hostFileService(plain.get()));
    EXPECT_FALSE(hostFileService(nullptr));
}
