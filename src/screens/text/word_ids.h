/*
 * Keeps one list of text names and expands it twice, once into the enumerators of WordIDs and once
 * into the strings of kWordNames, so that an identifier and its table key cannot drift apart. An
 * identifier's number is its position in the list, and WordName uses that number as the index of
 * the key. All of it is settled at compile time. Inside the list only block comments work: the
 * backslashes join its lines into one before comments are removed, so a comment begun with two
 * slashes would swallow every entry after it.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Every text of the text table, in the order of its identifiers; a text's name is its table
// key (the msgctxt of its entry in po/). A new text is one line here, ending in a backslash
// like every other: the list ends with the comment under the last text.
#define QM_WORDS(X)                                                                                               \
  X(SettingPanel_title)                                                                                           \
  X(SettingPanel_sound)                                                                                           \
  X(SettingPanel_rate)                                                                                            \
  X(SettingPanel_lang)                                                                                            \
  X(Pause_title)                                                                                                  \
  X(IAP_title)                                                                                                    \
  X(IAP_removeads)                                                                                                \
  X(IAP_video)                                                                                                    \
  X(IAP_des_remove)                                                                                               \
  X(IAP_des_hint)                                                                                                 \
  X(IAP_des_undo)                                                                                                 \
  X(Reward_title)                                                                                                 \
  X(Reward_des_remove) /* composite formats: {0} is the number of tips */                                         \
  X(Reward_des_hint)                                                                                              \
  X(Reward_des_undo)                                                                                              \
  X(RatePanel_title)                                                                                              \
  X(RatePanel_des1)                                                                                               \
  X(RatePanel_des2)                                                                                               \
  X(RatePanel_later)                                                                                              \
  /* The payment notices, the waiting overlay, the shop's stock and the card form's total. */                     \
  X(PayNotice_declined_title)                                                                                     \
  X(PayNotice_declined_text)                                                                                      \
  X(PayNotice_wait_form_title)                                                                                    \
  X(PayNotice_wait_form_text)                                                                                     \
  X(PayNotice_unreachable_title)                                                                                  \
  X(PayNotice_unreachable_text)                                                                                   \
  X(PayNotice_closed_early_title)                                                                                 \
  X(PayNotice_closed_early_text)                                                                                  \
  X(PayNotice_not_paid_title)                                                                                     \
  X(PayNotice_not_paid_text)                                                                                      \
  X(PayNotice_no_server_title)                                                                                    \
  X(PayNotice_no_server_text)                                                                                     \
  X(PayNotice_other_order_title)                                                                                  \
  X(PayNotice_other_order_text)                                                                                   \
  X(PayNotice_failed_title)                                                                                       \
  X(PayNotice_failed_text)                                                                                        \
  X(PayNotice_risk_hold_title)                                                                                    \
  X(PayNotice_risk_hold_text) /* {0}: when to try again */                                                        \
  X(PayNotice_ok)                                                                                                 \
  X(PayNotice_contact)                                                                                            \
  X(PayWait_launch)                                                                                               \
  X(PayWait_query)                                                                                                \
  X(PayWait_stop)                                                                                                 \
  X(PayWait_stop_hint)                                                                                            \
  X(Shop_unavailable)                                                                                             \
  X(Shop_stock)                                                                                                   \
  X(PayForm_total_product_1)                                                                                      \
  X(PayForm_total_product_2)                                                                                      \
  X(PayForm_total_product_3)                                                                                      \
  /* The tutorial's line for each step, the revive offer, the result's new best and the pause card's captions. */ \
  X(Guide_step0)                                                                                                  \
  X(Guide_step1)                                                                                                  \
  X(Guide_step2)                                                                                                  \
  X(Guide_step3)                                                                                                  \
  X(Revive_title)                                                                                                 \
  X(Revive_text)                                                                                                  \
  X(Pass_new_best)                                                                                                \
  X(Pause_restart)                                                                                                \
  X(Pause_menu)                                                                                                   \
  /* The receipt after a grant: {0} the amount, {1} the tips, {2} the order number. */                            \
  X(Receipt_product_1)                                                                                            \
  X(Receipt_product_2)                                                                                            \
  X(Receipt_product_3)                                                                                            \
  /* The shop's list of purchases; a pack's {0} is its number of tips. */                                         \
  X(Purchases_title)                                                                                              \
  X(Purchases_none)                                                                                               \
  X(Purchase_paid)                                                                                                \
  X(Purchase_waiting)                                                                                             \
  X(Purchase_failed)                                                                                              \
  X(Purchase_product_1)                                                                                           \
  X(Purchase_product_2)                                                                                           \
  X(Purchase_product_3)                                                                                           \
  /* Said once when the progress cannot reach the disk. */                                                        \
  X(Save_disk_full)                                                                                               \
  X(Save_in_use)                                                                                                  \
  X(Save_read_only)                                                                                               \
  X(Save_failed)                                                                                                  \
  /* the end of the list */

namespace qm {

// Identifiers of the texts of the text table.
enum class WordIDs : int32_t {
// Turns one entry into an enumerator followed by a comma; the comma left after the last one is
// allowed in an enumeration. No entry gives a value, so the first is 0 and each next is one
// higher: SettingPanel_title is 0 and Pause_title, the fifth, is 4. An entry must therefore be a
// valid C++ identifier, and a name listed twice does not compile. The helper macro is undefined
// right after its use, so it does not leak into the files that include this header.
#define QM_WORD_ID(name) name,
  // QM_WORDS receives the name of a macro and applies it to the entries in list order; the
  // comments between them count as blanks and take no number. Inserting, removing or moving an
  // entry renumbers those behind it: a text put in front of Pause_title moves that one from 4 to
  // 5. The enumeration and the key array shift together, so code that uses the enumerators stays
  // right once rebuilt, but a number kept from before the change would then select a different
  // text. The key does not depend on the position.
  QM_WORDS(QM_WORD_ID)
#undef QM_WORD_ID
};

// The table keys, by identifier.
inline constexpr std::array kWordNames = {
#define QM_WORD_NAME(name) std::string_view(#name),
    QM_WORDS(QM_WORD_NAME)
#undef QM_WORD_NAME
};

// Taken from the array, whose length the compiler deduces from its initialisers, so it follows the
// list without being edited. It is one more than the largest valid identifier: the last text has
// the number kWordCount - 1. The list needs at least one entry, because an array without
// initialisers gives the compiler nothing to deduce from. The cast to a signed int lets it be
// compared with a signed identifier without a signed and unsigned mix.
inline constexpr int kWordCount = static_cast<int>(kWordNames.size());

// The table key of `id`; empty for a value outside the enumeration.
constexpr std::string_view WordName(WordIDs id) {
  // A scoped enumeration does not convert to an integer by itself, hence the cast. Because the
  // underlying type is fixed as int32_t, a WordIDs can hold any int32_t value, also a negative one
  // or one past the list, when it was cast from a number. The same type is used here, so the value
  // arrives unchanged and a negative one is still negative for the test below.
  const auto i = static_cast<int32_t>(id);
  // Both bounds are tested before the element is read, since the array's operator[] is not
  // required to check them, and the conversion to size_t happens only for a number that is not
  // negative; -1 would otherwise become a huge index. So 4 gives "Pause_title", while -1 and
  // kWordCount give an empty view. The keys are views of string literals, so a result stays valid
  // for the whole run and the caller owns nothing. The empty view has a null data pointer and must
  // not be passed on as a C string.
  return i >= 0 && i < kWordCount ? kWordNames[static_cast<size_t>(i)] : std::string_view{};
}

}  // namespace qm
