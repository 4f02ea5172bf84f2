// The skin images themselves are compiled in by the resource system; this unit only gives the
// library a body of its own.
namespace qv::skin {
int SkinLibraryAnchor() {
    return 0;
}
}  // namespace qv::skin
