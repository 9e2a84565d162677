/*
 * Tests the translation tools from the parser upwards: reading catalogues, comparing one with the
 * English template, and building the game's JSON word table. The tests share one small template
 * and the Parsed helper, and write their translations inline. Expected line numbers and message
 * texts are exact, so adding a line to an inline catalogue shifts the numbers. The last test reads
 * the real catalogues from the source tree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue_check.h"
#include "po_catalogue.h"
#include "word_table.h"

namespace qm {
namespace {

// Three entries after the header, each for a different case: a plain one with a context, one whose
// msgid is split over several strings, and one with no context.
const char* kTemplate = R"(# A header comment.
msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"

msgctxt "Reward_des_remove"
msgid "You got Remove ×{0}!"
msgstr ""

msgctxt "Quote"
msgid ""
"\"{0}\" cannot be "
"used here"
msgstr ""

msgid "Chain-Merge Puzzle"
msgstr ""
)";

PoCatalogue Parsed(const std::string& text) {
  PoCatalogue catalogue;
  std::string error;
  // EXPECT rather than ASSERT, because ASSERT can only return from a void function. After a
  // failure the test goes on with whatever was parsed.
  EXPECT_TRUE(catalogue.Parse(text, "test.po", error)) << error;
  return catalogue;
}

TEST(PoCatalogue, ReadsContextsContinuedStringsFlagsAndTheHeader) {
  const PoCatalogue pot = Parsed(kTemplate);
  // The header, the entry with an empty msgid, is not counted.
  ASSERT_EQ(pot.Entries().size(), 3u);
  EXPECT_EQ(pot.Entries()[1].context, "Quote");
  EXPECT_EQ(pot.Entries()[1].id, "\"{0}\" cannot be used here");
  EXPECT_FALSE(pot.Entries()[2].hasContext);
  EXPECT_EQ(pot.Header("Content-Type"), "text/plain; charset=UTF-8");
  EXPECT_EQ(pot.Header("Language"), "");

  const PoCatalogue po = Parsed(R"(msgid ""
msgstr "Language: fr\n"

#, fuzzy
msgctxt "Quote"
msgid "\"{0}\" cannot be used here"
msgstr "« {0} » ne peut pas\tservir ici"

#~ msgid "Gone"
#~ msgstr "Parti"
)");
  // Neither the header nor the obsolete entry behind #~ counts.
  ASSERT_EQ(po.Entries().size(), 1u);
  EXPECT_TRUE(po.Entries()[0].fuzzy);
  EXPECT_EQ(po.Entries()[0].text, "« {0} » ne peut pas\tservir ici");
  EXPECT_EQ(po.Entries()[0].line, 6);
  EXPECT_EQ(po.Header("Language"), "fr");
}

TEST(PoCatalogue, FaultsAreNamedWithTheirLine) {
  struct Case {
    const char* text;
    const char* says;
  };
  const Case cases[] = {
      {"msgid \"a\"\n", "test.po:2: an entry without its msgid or msgstr"},
      {"msgid \"a\"\nmsgstr \"b\n", "test.po:2: msgstr without a proper string"},
      {"msgid \"a\"\nmsgstr \"b\\q\"\n", "test.po:2: msgstr without a proper string"},
      {"\"stray\"\n", "test.po:1: a string outside an entry"},
      {"msgid \"a\"\nmsgid_plural \"as\"\n", "test.po:2: plural forms are not used here"},
      {"msgid \"a\"\nmsgstr[0] \"b\"\n", "test.po:2: plural forms are not used here"},
      {"msgctxt \"c\"\nmsgstr \"b\"\n", "test.po:2: msgstr without its msgid"},
      {"msgid \"a\"\nmsgstr \"b\"\nmsgtext \"c\"\n", "test.po:3: unknown keyword \"msgtext\""},
      {"msgctxt \"c\"\n# note\nmsgid \"a\"\n", "test.po:2: an entry without its msgid or msgstr"},
  };
  for (const Case& c : cases) {
    PoCatalogue catalogue;
    std::string error;
    EXPECT_FALSE(catalogue.Parse(c.text, "test.po", error)) << c.text;
    EXPECT_EQ(error, c.says) << c.text;
    // A failed parse leaves no entries behind, not even those read before the fault.
    EXPECT_TRUE(catalogue.Entries().empty());
  }
}

TEST(CatalogueCheck, NamesMissingUntranslatedFuzzyAndWrongPlaceholders) {
  const PoCatalogue pot = Parsed(kTemplate);
  const PoCatalogue po = Parsed(R"(msgctxt "Reward_des_remove"
msgid "You got Remove ×{0}!"
msgstr "Vous gagnez : Suppression ×{1} !"

#, fuzzy
msgctxt "Quote"
msgid "\"{0}\" cannot be used here"
msgstr "« {0} » ne peut pas servir ici"
)");
  const std::vector<std::string> faults = CatalogueCheck::Faults(pot, po, "fr.po");
  // Faults in entries that exist carry the msgid's line. A missing entry has no line to give, so
  // only the file is named.
  const std::vector<std::string> expected = {
      "fr.po:2: \"Reward_des_remove\" has the placeholders {1} where the English has {0}",
      "fr.po:7: \"Quote\" is marked fuzzy: check it against the English and remove the mark",
      "fr.po: lacks \"Chain-Merge Puzzle\" (run po/update)",
  };
  EXPECT_EQ(faults, expected);

  // Now every entry is present and the placeholders agree, but the last text is empty. That is
  // reported as untranslated, not as lacking.
  const PoCatalogue complete = Parsed(R"(msgctxt "Reward_des_remove"
msgid "You got Remove ×{0}!"
msgstr "Vous gagnez : Suppression ×{0} !"
msgctxt "Quote"
msgid "\"{0}\" cannot be used here"
msgstr "« {0} » ne peut pas servir ici"
msgid "Chain-Merge Puzzle"
msgstr ""
)");
  EXPECT_EQ(CatalogueCheck::Faults(pot, complete, "fr.po"),
            std::vector<std::string>{"fr.po:7: \"Chain-Merge Puzzle\" is not translated"});
}

TEST(CatalogueCheck, PlaceholdersAreCountedAndBracesAloneAreText) {
  // A multiset, so the repeated {0} counts twice. Only digits between closed braces make a
  // placeholder: {x}, {} and the unclosed {12 are plain text.
  EXPECT_EQ(CatalogueCheck::Placeholders("{0} of {1}, {0} {x} {} {12"),
            (std::multiset<std::string>{"{0}", "{0}", "{1}"}));
  EXPECT_TRUE(CatalogueCheck::Placeholders("no braces").empty());
}

TEST(WordTable, HoldsTheTemplatesTextsInOrderWithEachTranslatedOne) {
  const PoCatalogue pot = Parsed(kTemplate);
  const PoCatalogue fr = Parsed(R"(msgctxt "Reward_des_remove"
msgid "You got Remove ×{0}!"
msgstr "Vous gagnez : Suppression ×{0} !"

#, fuzzy
msgctxt "Quote"
msgid "\"{0}\" cannot be used here"
msgstr "« {0} » ne peut pas servir ici"
)");
  const PoCatalogue zh = Parsed(
      "msgid \"\"\nmsgstr \"X-Quillomar-Table-Key: zh-Hans\\n\"\n\n"
      "msgctxt \"Quote\"\nmsgid \"\\\"{0}\\\" cannot be used here\"\nmsgstr \"此处不能使用“{0}”\"\n");
  // Without a key header the key comes from the file name. With one, the header wins: zh_CN.po
  // gives zh-Hans.
  EXPECT_EQ(WordTable::KeyOf(fr, "po/fr.po"), "fr");
  EXPECT_EQ(WordTable::KeyOf(zh, "po/zh_CN.po"), "zh-Hans");
  // French offers only the reward, as its quote is fuzzy, and Chinese only the quote, so each text
  // has one translation. The title is in neither catalogue and does not appear in the table.
  WordTable table(pot);
  table.AddLanguage("fr", fr);
  table.AddLanguage("zh-Hans", zh);
  std::string json;
  std::string error;
  ASSERT_TRUE(table.Json(json, error)) << error;
  // The fuzzy and untranslated ones are left out: the game shows them in English.
  EXPECT_EQ(json, R"({
  "Reward_des_remove": {
    "en": "You got Remove ×{0}!",
    "fr": "Vous gagnez : Suppression ×{0} !"
  },
  "Quote": {
    "en": "\"{0}\" cannot be used here",
    "zh-Hans": "此处不能使用“{0}”"
  }
}
)");

  // The byte 0xFF never occurs in UTF-8. Parsing lets it through, and the fault comes out only
  // when the JSON is made.
  const PoCatalogue broken = Parsed("msgctxt \"Quote\"\nmsgid \"\\\"{0}\\\" cannot be used here\"\nmsgstr \"\xff\"\n");
  WordTable bad(pot);
  bad.AddLanguage("fr", broken);
  EXPECT_FALSE(bad.Json(json, error));
  EXPECT_NE(error.find("not UTF-8"), std::string::npos) << error;
}

// The catalogues in the tree are what the build reads: each one parses.
TEST(WordTable, TheTreesCataloguesParse) {
  std::string error;
  for (const char* name : {"quillomar.pot", "fr.po", "es.po", "tr.po", "zh_CN.po", "ko.po", "ru.po"}) {
    PoCatalogue catalogue;
    // EXPECT keeps the loop going, so one run names every broken catalogue.
    EXPECT_TRUE(catalogue.Load(std::string(QM_SOURCE_DIR) + "/po/" + name, error)) << error;
    EXPECT_FALSE(catalogue.Entries().empty()) << name;
  }
}

}  // namespace
}  // namespace qm
