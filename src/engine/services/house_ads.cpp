/*
 * Builds one hidden view tree for the banner, the consent card and three full-screen ad cards,
 * then shows its parts by switching views active and inactive. Initialize must finish before the
 * banner or an ad can be shown, though the consent question does not wait for it. A full-screen ad
 * goes through Load, Show and Close, and Close loads the next one; the rewarded card adds a
 * countdown routine and ends in FinishRewarded. Update relays changes of language, screen size and
 * shade to the banner. Callback lists are emptied before their entries run, so a callback may call
 * back into the service.
 */
#include "engine/services/house_ads.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/services/preference_store.h"
#include "engine/services/text_table.h"
#include "engine/ui/back_key_target.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scene.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/view.h"
#include "engine/ui/window_fill.h"

namespace qm {
namespace {

// The game's card style: warm cream cards with a soft shadow, deep navy words.
constexpr Color kStrip{0.93f, 0.94f, 0.96f, 1};
constexpr Color kCard = Color::Rgb(251, 248, 243);
constexpr Color kInk = Color::Rgb(40, 56, 95);
constexpr Color kCardShadow = Color::Rgb(10, 18, 40, 70);
constexpr float kCardRadius = 52;
// The shadow is this much larger than the card in total, so half of it shows on each side. With
// the fall of 12 it reaches 8 + 12 = 20 units out below the card, while its top edge lies 4 units
// inside the card.
constexpr float kShadowSpread = 16;
constexpr Vec2 kShadowFall{0, -12};
constexpr Color kBadge{0.98f, 0.78f, 0.32f, 1};
constexpr Color kAction{0.27f, 0.47f, 0.84f, 1};
constexpr Color kQuiet = Color::Rgb(236, 239, 246);
constexpr Color kDim{0, 0, 0, 0.62f};
constexpr Color kWhite{1, 1, 1, 1};
// The least badge width; ApplyTexts widens the badge when the translated word needs more.
constexpr float kCardBadgeWidth = 96;

// These numbers are stored between runs, so changing them would misread answers already given. 0
// must stay unused: Consent passes it to the store as the default for a missing answer.
constexpr int kConsentAccepted = 1;
constexpr int kConsentDeclined = 2;

// Both anchors lie on one point, so the size delta is the view's own size and does not change with
// the parent. MakeButton and LayoutBanner rely on that when they read it back as a height or
// width.
View& Place(View& parent, const char* name, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
  View& v = parent.AddChild(name);
  v.SetAnchors(anchor);
  v.SetPivot(pivot);
  v.SetAnchoredPosition(position);
  v.SetSizeDelta(size);
  return v;
}

// Returns the image so that the caller can also make it take presses, which is done here just for
// buttons, dimmers, cards and the strip.
Image& Fill(View& v, Image::Shape shape, Color color, float radius = 0) {
  Image& img = v.AddComponent<Image>();
  img.SetShape(shape);
  img.SetColor(color);
  img.SetCornerRadius(radius);
  return img;
}

// The label sits on its own child view stretched over the parent. ApplyTexts depends on this
// nesting when it goes from a badge's label to the badge.
Label& Text(View& parent, float fontSize, bool bold, Color color) {
  View& v = parent.AddChild("Label");
  v.Stretch();
  Label& l = v.AddComponent<Label>();
  l.SetFontSize(fontSize);
  l.SetBold(bold);
  l.SetColor(color);
  return l;
}

// A rounded button with a centred label; `label` gets the label.
Button& MakeButton(View& v, Color fill, Color ink, float fontSize, Label*& label) {
  // Half the height as corner radius gives a pill shape, so the view must already have its size
  // when it comes here.
  Fill(v, Image::Shape::RoundedRect, fill, v.SizeDelta().y / 2).raycastTarget = true;
  label = &Text(v, fontSize, true, ink);
  return v.AddComponent<Button>();
}

// A full-screen dimmer that swallows presses, with a centred card on it.
View& Overlay(View& layer, const char* name, Vec2 cardSize, View*& card) {
  View& root = layer.AddChild(name);
  root.Stretch();
  root.AddComponent<WindowFill>();
  Fill(root, Image::Shape::Rect, kDim).raycastTarget = true;
  // The shadow is added before the card so that the card is drawn over it.
  View& shadow =
      Place(root, "CardShadow", {0.5f, 0.5f}, {0.5f, 0.5f}, kShadowFall, cardSize + Vec2{kShadowSpread, kShadowSpread});
  // Half the spread is added to the radius, 52 + 8 = 60, which keeps the rim of shadow even around
  // the corners.
  Fill(shadow, Image::Shape::RoundedRect, kCardShadow, kCardRadius + kShadowSpread / 2);
  card = &Place(root, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, cardSize);
  Fill(*card, Image::Shape::RoundedRect, kCard, kCardRadius).raycastTarget = true;
  root.SetActive(false);
  return root;
}

// Puts the number in place of the first "{0}": "Reward in {0} s" with 5 gives "Reward in 5 s". A
// translation without the mark is returned unchanged.
std::string Format(std::string pattern, int value) {
  const size_t at = pattern.find("{0}");
  if (at != std::string::npos) pattern.replace(at, 3, std::to_string(value));
  return pattern;
}

}  // namespace

HouseAds::HouseAds(PreferenceStore* store) : store_(store) {
  interstitial_.name = "interstitial";
  appOpen_.name = "app-open ad";
  rewarded_.name = "rewarded video";
}

PreferenceStore* HouseAds::Store() const { return store_ ? store_ : PreferenceStore::Main(); }

void HouseAds::Awake() { Build(); }

// Runs once, with banner_ as the mark that it has run. The public calls that show something, and
// Initialize, call it too, so they work even before Awake.
void HouseAds::Build() {
  if (banner_) return;
  View& layer = view();
  layer.Stretch();

  banner_ = &layer.AddChild("Banner");
  banner_->SetAnchorMin({0, 0});
  banner_->SetAnchorMax({1, 0});
  banner_->SetPivot({0.5f, 0});
  Fill(*banner_, Image::Shape::Rect, kStrip).raycastTarget = true;  // the game under it takes no presses
  View& card = banner_->AddChild("Card");
  card.Stretch();
  // Leaves 12 units of strip at the left and right and 10 above and below. LayoutBanner subtracts
  // the same 24 and 20 to work out the room inside, so the numbers must change together.
  card.SetSizeDelta({-24, -20});
  Fill(card, Image::Shape::RoundedRect, kCard, 18);
  View& badge = Place(card, "Badge", {0, 0.5f}, {0, 0.5f}, {20, 0}, {72, 44});
  Fill(badge, Image::Shape::RoundedRect, kBadge, 12);
  bannerBadge_ = &Text(badge, 26, true, kInk);
  View& text = card.AddChild("Text");
  text.SetAnchorMin({0, 0});
  text.SetAnchorMax({1, 1});
  bannerText_ = &text.AddComponent<Label>();
  bannerText_->hAlign = Label::Align::Start;
  bannerText_->SetColor(kInk);
  View& action = Place(card, "Action", {1, 0.5f}, {1, 0.5f}, {-20, 0}, {300, 90});
  MakeButton(action, kAction, kWhite, 36, bannerAction_).onClick.Add(this, &HouseAds::OnBannerAction);
  // Over the strip and all it holds while a shade dims the screen; it takes the presses the
  // shade would.
  View& dim = banner_->AddChild("Dim");
  dim.Stretch();
  bannerDim_ = &Fill(dim, Image::Shape::Rect, dimColor);
  bannerDim_->raycastTarget = true;
  dim.SetActive(false);
  banner_->SetActive(false);

  View* consentCard = nullptr;
  // The cards' texts take the sizes of the game's text roles: title 60, body 44, button 48, badge 36.
  consent_ = &Overlay(layer, "Consent", {900, 720}, consentCard);
  View& title = Place(*consentCard, "Title", {0.5f, 1}, {0.5f, 1}, {0, -64}, {800, 90});
  consentTitle_ = &title.AddComponent<Label>();
  consentTitle_->SetFontSize(60);
  consentTitle_->SetBold(true);
  consentTitle_->SetColor(kInk);
  View& body = Place(*consentCard, "Body", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {780, 280});
  consentBody_ = &body.AddComponent<Label>();
  consentBody_->SetFontSize(44);
  consentBody_->wrap = true;
  consentBody_->SetColor(kInk);
  // The two answers weigh the same: neither is the easy way out.
  View& decline = Place(*consentCard, "Decline", {0.5f, 0}, {1, 0}, {-15, 60}, {370, 120});
  MakeButton(decline, kQuiet, kInk, 48, decline_).onClick.Add(this, [this] { Answer(AdConsent::Declined); });
  // The buttons hang from the card's centre line, one to each side with 15 units between it and
  // the line. Together they take 370 + 30 + 370 = 770 of the card's 900 units.
  View& accept = Place(*consentCard, "Accept", {0.5f, 0}, {0, 0}, {15, 60}, {370, 120});
  MakeButton(accept, kAction, kWhite, 48, accept_).onClick.Add(this, [this] { Answer(AdConsent::Accepted); });
  // Put away without a yes: no consent.
  consent_->AddComponent<BackKeyTarget>([this] { Answer(AdConsent::Declined); });

  BuildFullScreen(interstitial_, "Interstitial", &onInterstitialClosed);
  BuildFullScreen(appOpen_, "AppOpen", &onAppOpenClosed);
  // No closed list here: FinishRewarded reports the end of a video itself, because its listeners
  // need to know whether it was watched.
  BuildFullScreen(rewarded_, "Rewarded", nullptr);
  // The close button covers 60 to 190 units above the card's bottom edge, so the countdown at 210
  // clears it by 20.
  View& count = Place(*rewarded_.root->Find("Card"), "Countdown", {0.5f, 0}, {0.5f, 0}, {0, 210}, {800, 80});
  countdown_ = &count.AddComponent<Label>();
  countdown_->SetFontSize(44);
  countdown_->SetColor(kInk);
  // Comes last because it writes to every label made above.
  ApplyTexts();
}

// The close handlers keep a reference to `ad`, so it must live as long as the views; the callers
// pass members of this object. The address also tells the rewarded card from the others.
void HouseAds::BuildFullScreen(FullScreen& ad, const char* name, CallbackList<>* closed) {
  View* card = nullptr;
  ad.root = &Overlay(view(), name, {880, 940}, card);
  ad.closed = closed;
  View& badge = Place(*card, "Badge", {0, 1}, {0, 1}, {48, -48}, {kCardBadgeWidth, 56});
  Fill(badge, Image::Shape::RoundedRect, kBadge, 14);
  badges_.push_back(&Text(badge, 36, true, kInk));
  View& text = Place(*card, "Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 90}, {760, 420});
  ad.text = &text.AddComponent<Label>();
  ad.text->SetFontSize(60);
  ad.text->SetBold(true);
  ad.text->wrap = true;
  ad.text->SetColor(kInk);
  View& close = Place(*card, "Close", {0.5f, 0}, {0.5f, 0}, {0, 60}, {420, 130});
  Label* label = nullptr;
  Button& button = MakeButton(close, kAction, kWhite, 48, label);
  closes_.push_back(label);
  // The back key closes the card as its button does; a video closed early is not watched.
  std::function<void()> shut = &ad == &rewarded_ ? std::function<void()>([this] { FinishRewarded(false); })
                                                 : std::function<void()>([this, &ad] { Close(ad); });
  // The button takes a copy first and the back key then takes the original; the other way round
  // the button would be given a moved-from function.
  button.onClick.Add(this, shut);
  ad.root->AddComponent<BackKeyTarget>(std::move(shut));
}

void HouseAds::ApplyTexts() {
  const TextTable* table = TextTable::Main();
  // Without a table the remembered language is empty, so Update applies the texts again once a
  // table with a named language appears.
  appliedLanguage_ = table ? table->Language() : std::string();
  bannerBadge_->SetText(TextTable::Translate(texts.badge));
  bannerText_->SetText(TextTable::Translate(texts.banner));
  bannerAction_->SetText(TextTable::Translate(texts.bannerAction));
  consentTitle_->SetText(TextTable::Translate(texts.consentTitle));
  consentBody_->SetText(TextTable::Translate(texts.consentBody));
  accept_->SetText(TextTable::Translate(texts.accept));
  decline_->SetText(TextTable::Translate(texts.decline));
  for (Label* l : badges_) {
    l->SetText(TextTable::Translate(texts.badge));
    // The badge is the parent of its label's view. Its width follows the translated word with 28
    // units to spare, and its height stays as built.
    View& badge = *l->view().Parent();
    badge.SetSizeDelta(
        {std::max(kCardBadgeWidth, TextMetrics::Width(l->text(), l->fontSize(), true) + 28), badge.SizeDelta().y});
  }
  for (Label* l : closes_) l->SetText(TextTable::Translate(texts.close));
  for (FullScreen* ad : {&interstitial_, &appOpen_, &rewarded_})
    ad->text->SetText(TextTable::Translate(texts.fullScreen));
  // Writes the countdown again in the new language with the seconds now left, or clears it when
  // none is running.
  ShowCountdown();
  // The banner's widths depend on its words, so new words need a new layout.
  if (IsBannerShown()) LayoutBanner();
}

// Calls made while one is pending share its outcome. A call after initialising still goes through
// Invoke, so `done` does not run inside this method, but the loads and onInitialized are not
// repeated.
void HouseAds::Initialize(std::function<void()> done) {
  Build();
  if (done) initDone_.push_back(std::move(done));
  if (initializing_) return;
  initializing_ = true;
  Invoke("initialize", 0, [this] {
    initializing_ = false;
    if (!initialized_) {
      // Must be set before the loads, since Load refuses to work without it.
      initialized_ = true;
      Log::Info("house ads: initialised");
      Load(interstitial_);
      Load(appOpen_);
      Load(rewarded_);
      onInitialized.Invoke();
    }
    std::vector<std::function<void()>> waiting;
    // Taking the list out first lets a callback call Initialize again: its entry goes into the
    // fresh list and does not disturb this loop.
    waiting.swap(initDone_);
    for (auto& d : waiting) d();
  });
}

bool HouseAds::ShowBanner() {
  Build();
  if (!initialized_) {
    Log::Warning("house ads: banner asked for before initialising");
    return false;
  }
  if (!banner_->ActiveSelf()) Log::Info("house ads: banner shown");
  banner_->SetActive(true);
  // The layout runs on every call, even for a banner already up.
  LayoutBanner();
  view().SetAsLastSibling();
  return true;
}

void HouseAds::HideBanner() {
  if (banner_ && banner_->ActiveSelf()) {
    banner_->SetActive(false);
    Log::Info("house ads: banner hidden");
  }
}

bool HouseAds::IsBannerShown() const { return banner_ && banner_->ActiveSelf(); }

float HouseAds::BannerHeight() const { return IsBannerShown() ? bannerHeight_ : 0; }

// Sizes everything from the strip's height, then gives the text what the badge and button leave
// over. The order matters: both widths must be final before the text is placed.
void HouseAds::LayoutBanner() {
  const Scene* scene = Scene::Main();
  // Remembered so that Update can notice a different screen size and lay the banner out again.
  laidScreenWidth_ = scene ? scene->ScreenSize().x : 0;
  laidScreenHeight_ = scene ? scene->ScreenSize().y : 0;
  bannerHeight_ = std::min(kBannerHeight, kMostBannerHeight);
  banner_->SetSizeDelta({0, bannerHeight_});
  // With a strip of 160 this is 140, the card's height; the fonts and part heights below are
  // shares of it.
  const float inner = bannerHeight_ - 20;
  View& card = *banner_->Find("Card");
  View& badge = *card.Find("Badge");
  bannerBadge_->SetFontSize(inner * 0.24f);
  // As wide as its word in the language shown ("Ad", "Реклама").
  badge.SetSizeDelta(
      {std::max(inner * 0.62f, TextMetrics::Width(bannerBadge_->text(), inner * 0.24f, true) + inner * 0.3f),
       inner * 0.4f});
  // The button grows to its words ("Más información"), up to a share of the strip; past that
  // its words wrap onto two lines, and only then get smaller.
  View& action = *card.Find("Action");
  const float padding = inner * 0.5f;
  const float actionFont = inner * 0.3f;
  const float actionText = TextMetrics::Width(bannerAction_->text(), actionFont, true);
  // On a strip 1080 wide the button may grow to (1080 - 24) * 0.42, about 443 units; on a very
  // narrow one the limit stays at 200.
  const float widest = std::max(200.0f, (banner_->Size().x - 24) * 0.42f);
  // With an inner height of 140 the button is at least 364 wide. Words 400 wide would want 470
  // with padding, are held to about 443, and so wrap.
  const float actionWidth = std::min(std::max({200.0f, inner * 2.6f, actionText + padding}), widest);
  const bool actionWraps = actionText > actionWidth - padding;
  action.SetSizeDelta({actionWidth, actionWraps ? inner * 0.86f : inner * 0.66f});
  action.GetComponent<Image>()->SetCornerRadius(action.SizeDelta().y / 2);
  // The words keep clear of the pill's round ends, on one line or two.
  bannerAction_->view().SetSizeDelta({-padding, 0});
  bannerAction_->wrap = actionWraps;
  bannerAction_->SetFontSize(actionWraps ? FitTwoLines(*bannerAction_, actionFont, actionWidth - padding) : actionFont);
  View& text = bannerText_->view();
  const float left = 20 + badge.SizeDelta().x + 20;
  const float right = 20 + action.SizeDelta().x + 20;
  // The text view is stretched over the card, so a negative size delta cuts its margins. With left
  // 127 and right 404 it is 531 narrower than the card and moves by -138.5, which centres it in
  // the gap.
  text.SetSizeDelta({-(left + right), 0});
  text.SetAnchoredPosition({(left - right) / 2, 0});
  // A long text on a narrow canvas takes two lines before it gets smaller.
  const float fontSize = inner * 0.34f;
  const float room = banner_->Size().x - 24 - left - right;
  // When the parts leave no room the text stays on one line at full size, which also keeps a zero
  // or negative width out of FitTwoLines.
  const bool wraps = room > 0 && TextMetrics::Width(bannerText_->text(), fontSize, bannerText_->bold()) > room;
  bannerText_->wrap = wraps;
  bannerText_->SetFontSize(wraps ? FitTwoLines(*bannerText_, fontSize, room) : fontSize);
}

// `width` must be above 0. For text 720 wide at size 40 in a width of 300, needed is 720 / 540 =
// 1.33 and the size becomes 30. Text 900 wide would ask for 24 but stops at 28, the least share.
float HouseAds::FitTwoLines(const Label& label, float fontSize, float width) {
  // Two lines hold a little less than twice one line: words do not split.
  const float needed = TextMetrics::Width(label.text(), fontSize, label.bold()) / (2 * width * 0.9f);
  return needed > 1 ? std::max(fontSize / needed, fontSize * kLeastTextShare) : fontSize;
}

void HouseAds::DimBanner() {
  const Scene* scene = Scene::Main();
  bool dim = false;
  for (const std::string& path : dimUnder) {
    const View* v = scene ? scene->Root().Find(path) : nullptr;
    // A card counts only if its parents are active too. Paths that lead to no view are passed
    // over, and without a scene the banner is not dimmed.
    dim = dim || (v && v->ActiveInHierarchy());
  }
  View& layer = bannerDim_->view();
  // Nothing is touched while the state stays the same, so a new dimColor shows the next time the
  // dimming comes on.
  if (layer.ActiveSelf() == dim) return;
  bannerDim_->SetColor(dimColor);
  layer.SetActive(dim);
}

void HouseAds::Update() {
  // The banner stays up across a change of language: it follows at once.
  if (banner_ && TextTable::Main() && TextTable::Main()->Language() != appliedLanguage_) ApplyTexts();
  if (IsBannerShown()) DimBanner();
  const Scene* scene = Scene::Main();
  if (IsBannerShown() && scene &&
      (scene->ScreenSize().x != laidScreenWidth_ || scene->ScreenSize().y != laidScreenHeight_))
    LayoutBanner();
}

AdConsent HouseAds::Consent() const {
  const PreferenceStore* store = Store();
  if (!store) return memoryConsent_;
  switch (store->GetInt(kConsentKey, 0)) {
    case kConsentAccepted: return AdConsent::Accepted;
    case kConsentDeclined: return AdConsent::Declined;
    // A missing or unfamiliar number counts as not asked, so the prompt will appear again.
    default: return AdConsent::Unknown;
  }
}

void HouseAds::ShowConsentPrompt(std::function<void(AdConsent)> done) {
  Build();
  const AdConsent known = Consent();
  if (known != AdConsent::Unknown) {
    // A known answer is handed over through Invoke, so `done` does not run before this call has
    // returned.
    if (done) Invoke("consent", 0, [done = std::move(done), known] { done(known); });
    return;
  }
  if (done) consentDone_.push_back(std::move(done));
  // Further callers while the card is up just wait in the list; one press answers them all.
  if (consent_->ActiveSelf()) return;
  ApplyTexts();
  consent_->SetActive(true);
  view().SetAsLastSibling();
  Log::Info("house ads: consent asked");
}

void HouseAds::Answer(AdConsent answer) {
  if (PreferenceStore* store = Store()) {
    store->SetInt(kConsentKey, answer == AdConsent::Accepted ? kConsentAccepted : kConsentDeclined);
  } else {
    Log::Warning("house ads: no preference store; the consent answer lasts for this run only");
    memoryConsent_ = answer;
  }
  // The card goes before anyone is told, so a listener that shows an ad is not refused because the
  // consent card is still on screen.
  consent_->SetActive(false);
  Log::Info(answer == AdConsent::Accepted ? "house ads: consent accepted" : "house ads: consent declined");
  onConsentAnswered.Invoke(answer);
  std::vector<std::function<void(AdConsent)>> done;
  done.swap(consentDone_);
  for (auto& d : done) d(answer);
}

void HouseAds::OnBannerAction() { Log::Info("house ads: banner pressed"); }

bool HouseAds::IsShowingFullScreen() const {
  // The pointers are null until Build has run, hence the check.
  for (const View* v : {consent_, interstitial_.root, appOpen_.root, rewarded_.root})
    if (v && v->ActiveSelf()) return true;
  return false;
}

void HouseAds::Load(FullScreen& ad) {
  if (!initialized_) {
    Log::Warning(std::string("house ads: ") + ad.name + " asked for before initialising");
    return;
  }
  // One ad of each kind is held at most; asking again while one is ready or on its way does
  // nothing.
  if (ad.ready || ad.loading) return;
  ad.loading = true;
  Invoke(std::string("load ") + ad.name, 0, [&ad] {
    ad.loading = false;
    ad.ready = true;
  });
}

bool HouseAds::Show(FullScreen& ad) {
  Build();
  // The first condition that fails gives the logged reason, and nothing on screen has changed by
  // then.
  const char* problem = nullptr;
  if (!initialized_)
    problem = "the service is not initialised";
  else if (!IsActive())
    problem = "the ad layer is hidden";
  else if (!ad.ready)
    problem = "none is loaded";
  else if (IsShowingFullScreen())
    problem = "another one is on screen";
  if (problem) {
    Log::Warning(std::string("house ads: no ") + ad.name + " shown: " + problem);
    return false;
  }
  // Showing uses up the loaded ad; another Load is needed before this kind can be shown again.
  ad.ready = false;
  ApplyTexts();
  ad.root->SetActive(true);
  view().SetAsLastSibling();
  Log::Info(std::string("house ads: ") + ad.name + " shown");
  return true;
}

void HouseAds::Close(FullScreen& ad) {
  // A card that is already down is ignored, so listeners hear of each closing once.
  if (!ad.root->ActiveSelf()) return;
  ad.root->SetActive(false);
  Log::Info(std::string("house ads: ") + ad.name + " closed");
  if (ad.closed) ad.closed->Invoke();
  // Fetches the next ad after the listeners have run; it does nothing if one is already ready or
  // loading.
  Load(ad);
}

bool HouseAds::IsRewardedVideoAvailable() const { return initialized_ && rewarded_.ready; }

bool HouseAds::ShowRewardedVideo(std::function<void(bool watched)> done) {
  if (!Show(rewarded_)) return false;
  // Stored only after Show succeeds, so a refused call cannot replace the callback of a video that
  // is running. The refused call's own `done` is dropped, and the false result is the only answer.
  rewardDone_ = std::move(done);
  StartRoutine(Countdown());
  return true;
}

Routine HouseAds::Countdown() {
  // Rounds up to whole seconds: 4.2 counts 5, 4, 3, 2, 1, and 0 or less still counts 1. The
  // counter is a member so that a change of language can redraw the current number.
  for (secondsLeft_ = std::max(1, static_cast<int>(std::ceil(rewardSeconds))); secondsLeft_ > 0; --secondsLeft_) {
    ShowCountdown();
    co_await WaitSeconds(1, true);
  }
  FinishRewarded(true);
}

void HouseAds::ShowCountdown() {
  if (countdown_)
    countdown_->SetText(secondsLeft_ > 0 ? Format(TextTable::Translate(texts.countdown), secondsLeft_) : std::string());
}

// The close button, the back key and the end of the countdown all lead here. The first to arrive
// hides the card and later ones return at once, so the outcome is reported once.
void HouseAds::FinishRewarded(bool watched) {
  if (!rewarded_.root->ActiveSelf()) return;
  StopAllRoutines();  // the countdown, when closed early
  secondsLeft_ = 0;
  ShowCountdown();
  Close(rewarded_);
  Log::Info(watched ? "house ads: rewarded video watched to the end" : "house ads: rewarded video closed early");
  // The callback is taken out before anyone is told, so a listener that starts another video can
  // store a new one without it being lost or run here. The member is cleared explicitly because a
  // moved-from std::function has no specified content.
  std::function<void(bool)> done = std::move(rewardDone_);
  rewardDone_ = nullptr;
  onRewardedVideoClosed.Invoke(watched);
  if (done) done(watched);
}

}  // namespace qm
