// Temporary stubs so that everything links while the real files are written.
// Each definition moves into its own file; delete this file when it is empty.
#include "kit/KitApplication.h"
#include "kit/KitArchive.h"
#include "kit/KitFont.h"
#include "kit/KitSurface.h"
#include "platform/SingleInstance.h"

// --- KitSurface (KitSurface.cpp) ---
KitSurface::KitSurface(KitDevice* device) : device_(device) {}
// Defined out of line because the destructor is virtual and only declared in the class; the
// members free their own pixels.
KitSurface::~KitSurface() = default;
// Nothing to drop: no definition here puts pixels in a surface, so its size stays 0 by 0.
void KitSurface::Reset() {}
// Fails without touching a member, so HasPixels() stays false and a caller has to act on the
// result.
KitResult KitSurface::Create(uint32_t, int32_t, int32_t) { return kKitErrGeneric; }
KitResult KitSurface::CreateFromArchive(uint32_t, KitArchive&, std::u16string_view) { return kKitErrGeneric; }
KitResult KitSurface::CreateFromMemory(uint32_t, std::span<const uint8_t>) { return kKitErrGeneric; }
// The header's answer for a point outside the surface, which every point is while the size is 0 by
// 0.
uint32_t KitSurface::GetPixel(int32_t, int32_t) const { return 0; }
// The key is dropped, so ColorKey() keeps returning its initial 0.
void KitSurface::SetColorKey(uint32_t) {}
KitResult KitSurface::Blit(int32_t, int32_t, const KitSurface*, const KitRect*, uint32_t) { return kKitErrGeneric; }
KitResult KitSurface::StretchBlit(const KitRect*, const KitSurface*, const KitRect*, uint32_t) { return kKitErrGeneric; }
KitResult KitSurface::BlitWithMask(int32_t, int32_t, const KitSurface*, const KitRect*, const KitSurface*, const KitRect*, uint32_t) { return kKitErrGeneric; }
// --- KitFont (KitFont.cpp) ---
KitResult KitSurface::DrawText(int32_t, int32_t, std::u16string_view, const KitFont*, uint32_t, uint32_t) { return kKitErrGeneric; }
KitResult KitFont::Build(std::u16string_view, uint32_t, uint32_t, const void*) { return kKitErrGeneric; }
// --- KitArchive (KitArchive.cpp) ---
struct KitArchive::Node {};
KitArchiveEntry::KitArchiveEntry(KitArchiveEntry&&) noexcept {}
KitArchiveEntry& KitArchiveEntry::operator=(KitArchiveEntry&&) noexcept { return *this; }
KitArchiveEntry::~KitArchiveEntry() = default;
void KitArchiveEntry::Release() {}
KitArchive::KitArchive() = default;
KitArchive::~KitArchive() = default;
KitResult KitArchive::Open(std::u16string_view) { return kKitErrGeneric; }
// Succeeds although Open fails, so closing an archive that never opened is no error.
KitResult KitArchive::Close() { return kKitOk; }
KitResult KitArchive::OpenEntry(std::u16string_view, KitArchiveEntry&) { return kKitErrGeneric; }
// Null for every path, in step with OpenEntry, which fails and leaves the entry as it was passed
// in.
const KitArchive::Node* KitArchive::Resolve(std::u16string_view) const { return nullptr; }
// --- KitApplication (KitApplication.cpp) ---
KitApplication::KitApplication(const AppConfig& c, std::unique_ptr<KitBackend> b) : config_(c), backend_(std::move(b)), backBuffer_(&device_) {}
KitApplication::~KitApplication() = default;
// Returns at once without using the backend, so no event is pumped and no frame presented.
int32_t KitApplication::Run() { return 0; }
// Just raises the flag; Run here does not read it.
void KitApplication::Quit() { quitRequested_ = true; }
KitResult KitApplication::ChangeOrientation(int32_t) { return kKitOk; }
KitResult KitApplication::SetFrameRate(int32_t) { return kKitOk; }
void KitApplication::SetErrorMessage(std::u16string_view) {}
void KitApplication::SetCursor(KitCursor) {}
bool KitApplication::IsAlreadyRunning(std::u16string_view, std::u16string_view) { return false; }
// This handler and those below drop their event. OnBackendQuit does too, so it does not set
// quitRequested_ as Quit does.
void KitApplication::OnBackendKeyDown(int32_t) {}
void KitApplication::OnBackendKeyUp(int32_t) {}
void KitApplication::OnBackendStylusDown(int32_t, int32_t) {}
void KitApplication::OnBackendStylusUp(int32_t, int32_t) {}
void KitApplication::OnBackendStylusMove(int32_t, int32_t) {}
void KitApplication::OnBackendActivate(bool) {}
void KitApplication::OnBackendQuit() {}
bool KitApplication::FrameStep() { return false; }
bool KitApplication::ApplyOrientation(int32_t) { return false; }
// --- image_codec (ImageCodec.cpp) ---
#include "kit/ImageCodec.h"
namespace image_codec {
// Reports a format error rather than the generic one and leaves the image argument untouched.
KitResult Decode(std::span<const uint8_t>, RgbaImage&) { return kKitErrImageFormat; }
std::vector<uint8_t> EncodePng(const RgbaImage&) { return {}; }
// HeadlessBackend::WriteFramePng passes this false on, even for a frame that was kept.
bool WritePngFile(const std::filesystem::path&, const RgbaImage&) { return false; }
// HeadlessBackend::Present stores this empty image all the same, so KeptFrame still finds an entry
// for the frame.
RgbaImage SurfaceToRgba(const KitSurface&) { return {}; }
}  // namespace image_codec
