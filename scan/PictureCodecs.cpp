/*
 * Reaches OpenCV's picture readers through a library opened with dlopen on first use and looked up
 * with dlsym. Codecs() resolves the three functions once and keeps them in a function-local
 * static. Both public functions go through it, so a reader that was not found makes them answer 0
 * pages or an empty picture instead of failing.
 */
#include "scan/PictureCodecs.h"

#include <opencv2/imgcodecs.hpp>

#include <dlfcn.h>

namespace {

// The readers of the library, found in it by their linkage names, which the
// C++ ABI fixes for the library's version (its file name).
struct TCodecs
{
    using Read = cv::Mat (*)(const cv::String& path, int flags);
    using ReadPages = bool (*)(const cv::String& path, std::vector<cv::Mat>& pages, int start, int count,
                               int flags);
    using CountPages = std::size_t (*)(const cv::String& path, int flags);
    Read read = nullptr;
    ReadPages readPages = nullptr;
    CountPages countPages = nullptr;
};

// Returns null both when the library did not open and when the symbol is missing from it, so
// callers need to test only the pointer.
template<typename Function>
Function Find(void* library, const char* name)
{
    return library ? reinterpret_cast<Function>(::dlsym(library, name)) : nullptr;
}

const TCodecs& Codecs()
{
    // The lambda runs once, on the first call, and C++ makes that initialisation thread-safe;
    // every later call reuses the same pointers.
    static const TCodecs codecs = [] {
        // Kept loaded for the rest of the run.
        void* const library = ::dlopen(TESTARION_IMGCODECS_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        TCodecs found;
        found.read = Find<TCodecs::Read>(
            library, "_ZN2cv6imreadERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEi");
        found.readPages = Find<TCodecs::ReadPages>(
            library,
            "_ZN2cv11imreadmultiERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERSt6vectorINS_3MatESaIS9_EEiii");
        found.countPages = Find<TCodecs::CountPages>(
            library, "_ZN2cv7imcountERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEi");
        return found;
    }();
    return codecs;
}

} // namespace

int PictureFilePages(const std::string& path)
{
    const TCodecs& codecs = Codecs();
    return codecs.countPages ? int(codecs.countPages(path, cv::IMREAD_ANYCOLOR)) : 0;
}

cv::Mat ReadGreyPicture(const std::string& path, int page)
{
    const TCodecs& codecs = Codecs();
    // The first page goes through the single-picture reader. A later page asks the multi-page
    // reader for one page at the 0-based index page - 1, so page 3 starts at index 2.
    if (page == 1)
        return codecs.read ? codecs.read(path, cv::IMREAD_GRAYSCALE) : cv::Mat();
    std::vector<cv::Mat> pages;
    if (!codecs.readPages || !codecs.readPages(path, pages, page - 1, 1, cv::IMREAD_GRAYSCALE) || pages.empty())
        return {};
    return pages.front();
}
