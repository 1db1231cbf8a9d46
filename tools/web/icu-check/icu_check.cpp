// Reads "language<TAB>text" lines and prints, for each, the text upper- and lower-cased in that
// language, cut at its line-break opportunities and with its letters marked (Korean keeps words
// whole by them), the way the game asks ICU for these. Run under
// node against two data files, the outputs must be equal.
//   node icu_check.js <folder holding icudt*.dat> <texts file>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/putil.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: icu_check <data folder> <texts file>\n";
        return 2;
    }
    // Like the game: no u_init(), which would also load the converters' data.
    u_setDataDirectory(argv[1]);
    UErrorCode status = U_ZERO_ERROR;
    std::ifstream in(argv[2]);
    if (!in) {
        std::cerr << "icu_check: cannot read " << argv[2] << "\n";
        return 2;
    }
    std::map<std::string, std::unique_ptr<icu::BreakIterator>> iterators;
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        const std::string language = line.substr(0, tab);
        const icu::UnicodeString text = icu::UnicodeString::fromUTF8(line.substr(tab + 1));
        status = U_ZERO_ERROR;
        icu::Locale locale = icu::Locale::forLanguageTag(language, status);
        std::cout << language << " locale " << locale.getName() << " " << u_errorName(status);
        auto& it = iterators[language];
        if (!it) {
            status = U_ZERO_ERROR;
            it.reset(icu::BreakIterator::createLineInstance(locale, status));
            std::cout << " lines " << u_errorName(status);
            if (it) {
                status = U_ZERO_ERROR;
                std::cout << " valid " << it->getLocale(ULOC_VALID_LOCALE, status).getName()
                          << " actual " << it->getLocale(ULOC_ACTUAL_LOCALE, status).getName();
            }
        }
        std::string upper, lower, cut;
        icu::UnicodeString(text).toUpper(locale).toUTF8String(upper);
        icu::UnicodeString(text).toLower(locale).toUTF8String(lower);
        if (it) {
            it->setText(text);
            int32_t from = it->first();
            for (int32_t to = it->next(); to != icu::BreakIterator::DONE;
                 from = to, to = it->next()) {
                std::string piece;
                text.tempSubStringBetween(from, to).toUTF8String(piece);
                cut += (cut.empty() ? "" : "|") + piece;
            }
        }
        std::string letters;
        for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1))
            letters += u_isUAlphabetic(text.char32At(i)) ? 'a' : '.';
        std::cout << "\n  upper " << upper << "\n  lower " << lower << "\n  lines " << cut
                  << "\n  letters " << letters << "\n";
    }
    return 0;
}
