/*
 * Supplies the parts from which credential forms are put together, and sends what was filled in.
 * Fields are not kept in variables: addFieldList tags them by row, and the checks, the parameters
 * and the date writing find them again through that tag. Organisation codes live in one
 * comma-separated string that is split, changed and joined again. For sending, licenceCheckFailure
 * names what is missing, licenceParams gathers the values, submit turns the reply into an Answer,
 * and answerUpload logs it and closes the screens on success.
 */
#include "app/shop/CredentialFormParts.h"

#include <algorithm>

#include "app/core/network/BaseModel.h"
#include "app/core/network/RequestFailure.h"
#include "app/core/api/ShopEndpoints.h"
#include "app/core/util/KZCore.h"
#include "app/core/util/StringUtil.h"
#include "app/photos/TQUploadPhotosView.h"
#include "app/records/ScreenArguments.h"
#include "app/shop/ShopScreenParts.h"
#include "app/shop/TQShopImgDetailView.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/stats/TQLogStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/UISelectorView.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_field.h"

namespace credential_form {

namespace {

const ui::Color kCredentialLine = ui::Color::fromRGB(209, 209, 209);
const ui::Color kCredentialText = ui::Color::fromRGB(51, 51, 51);
// Has to agree with TQShopImgDetailView::rowCount: createList takes the number of strips from
// there but cuts the groups by this value.
constexpr int kCodesPerRow = 3;
// A pitch of 90 with strips 80 high leaves 10 between neighbours.
constexpr double kOrganisationPitch = 90;
constexpr double kOrganisationTop = 18;
constexpr double kOrganisationHeight = 80;
// Where the raise of a focused field counts from: the head and a row's worth above the scroll.
constexpr double kRaiseMargin = 88;

}  // namespace

// The lines are placed by the block's present bounds, so the block needs its final size before
// this call.
void addHairlines(ui::View& block) {
  const double width = block.bounds().width();
  const double pixel = ui::Screen::main().hairline();
  block.addSubview(ViewUtil::initLineWithFrame<ui::View>({0, 0, width, pixel}, kCredentialLine));
  block.addSubview(ViewUtil::initLineWithFrame<ui::View>(
      {0, block.bounds().height() - pixel, width, pixel}, kCredentialLine));
}

// Makes no tryUploadIfNeeded call, unlike createList; starting an upload of photos passed in is
// left to the caller.
std::shared_ptr<TQUploadPhotosView> addStrip(
    ui::View& parent, const ui::Rect& frame, unsigned kind, const std::string& tips,
    const std::optional<std::string>& photos, int tag,
    const std::shared_ptr<TQUploadPhotosViewDelegate>& delegate) {
  auto strip = TQUploadPhotosView::create(frame, kind, tips, photos);
  strip->setBackgroundColor(ui::Color::white());
  strip->setTag(tag);
  strip->setDelegate(delegate);
  addHairlines(*strip);
  parent.addSubview(strip);
  return strip;
}

// No photos and an empty first name both give nullopt, so callers have a single case to test for
// "no photo".
std::optional<std::string> firstPhoto(const TQUploadPhotosView& strip) {
  if (strip.imgUrls().empty() || strip.imgUrls().front().empty()) return std::nullopt;
  return strip.imgUrls().front();
}

// Lays the rows out from top to bottom in a white list as high as all of them together. Row n gets
// the tag kFieldTag + n, so the order of the rows must match the row constants used to read them.
std::shared_ptr<ui::View> addFieldList(ui::ScrollView& scroll, double top,
                                       const std::vector<Row>& rows,
                                       const std::shared_ptr<ui::TextFieldDelegate>& delegate) {
  const double width = scroll.bounds().width();
  const double pixel = ui::Screen::main().hairline();
  auto list = ui::View::create({0, top, width, kRowHeight * double(rows.size())});
  list->setBackgroundColor(ui::Color::white());
  for (size_t row = 0; row < rows.size(); ++row) {
    const double y = kRowHeight * double(row);
    auto label = ui::Label::create({10, y, 0, 0});
    label->setFont(ui::Font::systemFont(15));
    label->setTextColor(kCredentialText);
    label->setBackgroundColor(ui::Color::white());
    label->setText(rows[row].title);
    // Sizing to the text is done for the width alone; the next line keeps that width and restores
    // the full row height.
    label->sizeToFit();
    label->setFrame({10, y, label->frame().width(), kRowHeight});
    list->addSubview(label);
    // The last row gets no inner line, since addHairlines draws the list's bottom edge.
    if (row + 1 < rows.size()) {
      list->addSubview(ViewUtil::initLineWithFrame<ui::View>(
          {10, y + kRowHeight - pixel, width - 10, pixel}, kCredentialLine));
    }
    // The field starts 15 after the title and ends 10 before the right edge: in a list 375 wide
    // with a title ending at 100 it starts at 115, is 250 wide and ends at 365.
    const double left = label->frame().maxX() + 15;
    auto text = ui::TextField::create({left, y, width - label->frame().maxX() - 25, kRowHeight});
    text->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
    text->setFont(ui::Font::systemFont(15));
    text->setTextColor(kCredentialText);
    text->setTag(kFieldTag + int(row));
    text->setDelegate(delegate);
    text->setText(rows[row].text);
    if (rows[row].inputView) text->setInputView(rows[row].inputView);
    list->addSubview(text);
  }
  addHairlines(*list);
  scroll.addSubview(list);
  return list;
}

// The cast is there because viewWithTag is not const; the lookup itself changes nothing. The
// result is null when no view has the tag or the view is no text field.
std::shared_ptr<ui::TextField> field(const ui::View& form, int row) {
  return std::dynamic_pointer_cast<ui::TextField>(
      const_cast<ui::View&>(form).viewWithTag(kFieldTag + row));
}

// A missing row reads as empty text, so licenceCheckFailure treats it like a field not filled in.
std::string fieldText(const ui::View& form, int row) {
  auto found = field(form, row);
  return found ? found->text() : "";
}

// ---- The identity-number keypad ----

std::shared_ptr<IdentityNumberPad> IdentityNumberPad::create() {
  auto pad = ui::makeView<IdentityNumberPad>(
      ui::Rect{0, 0, ui::Screen::main().bounds().width(), kHeight});
  pad->leftFunctionButton()->setTitle("X", ui::ControlState::Normal);
  pad->leftFunctionButton()->titleLabel()->setAdjustsFontSizeToFitWidth(true);
  // The pad is its own delegate, which is how its extra key reaches numberPadFunctionButtonAction.
  // This needs sharedFromThis, so it is done here, once a shared pointer owns the pad.
  pad->setDelegate(std::static_pointer_cast<IdentityNumberPad>(pad->sharedFromThis()));
  return pad;
}

void IdentityNumberPad::numberPadFunctionButtonAction(ui::NumberPad&, ui::Button& key,
                                                      ui::TextInput& input) {
  // Types whatever the key shows, so the title set in create is the one place that decides the
  // character.
  input.insertText(key.currentTitle().value_or(""));
}

// ---- Organisation codes ----

std::vector<std::string> OrganisationCodes::pieces() const {
  // Answered before splitting, so that an empty list has no pieces whatever the splitter makes of
  // empty text.
  if (urls_.empty()) return {};
  return shop_screen::components(urls_, ',');
}

// Rebuilds the block from the list passed in, leaving urls_ alone, and returns the block's bottom
// edge, from which a caller can place what follows.
double OrganisationCodes::createList(
    ui::View& block, double top, const std::string& urls,
    const std::shared_ptr<TQUploadPhotosViewDelegate>& delegate) const {
  const auto groups = shop_screen::components(urls, ',');
  const int count = urls.empty() ? 0 : int(groups.size());
  const int rows = TQShopImgDetailView::rowCount(count);
  const double width = block.superview() ? block.superview()->bounds().width()
                                         : block.bounds().width();
  // Works on a copy, because removing a view changes the list of subviews being walked.
  const auto previous = block.subviews();
  for (const auto& old : previous) old->removeFromSuperview();
  // The 26 makes the margins equal: two rows give a height of 206, the strips start at 18 and 108,
  // the second ends at 188, and 18 remain below as above. The frame is set before the hairlines,
  // which follow its size.
  block.setFrame({0, top, width, rows * kOrganisationPitch + 26});
  addHairlines(block);
  for (int i = 0; i < rows; ++i) {
    // Both ends are held to the count: with 4 groups the first strip takes 0 to 3 and the second 3
    // to 4. A row past the last group has equal ends and becomes a strip without photos.
    const size_t from = std::min(size_t(count), size_t(i) * kCodesPerRow);
    const size_t to = std::min(size_t(count), from + kCodesPerRow);
    auto strip = TQUploadPhotosView::create(
        {0, kOrganisationTop + kOrganisationPitch * i, width, kOrganisationHeight},
        TQUploadPhotosViewStyleOrganizationCode, kTips,
        from < to ? std::optional(shop_screen::joined(groups, from, to)) : std::nullopt);
    strip->setTag(kOrganisationTag + i);
    strip->setDelegate(delegate);
    block.addSubview(strip);
    // Comes last, when the strip has its tag, its delegate and its place in the block, so that
    // what the upload reports can be matched to it.
    strip->tryUploadIfNeeded();
  }
  return block.frame().maxY();
}

void OrganisationCodes::add(const std::string& names) {
  // The comma is added only between existing and new names, so the first addition brings no empty
  // piece. The names may themselves be a comma-separated list.
  urls_ = urls_.empty() ? names : urls_ + "," + names;
}

void OrganisationCodes::remove(const std::string& name) {
  // A whole name goes, never a piece of a longer one.
  auto all = pieces();
  // Takes out the first match alone: removing "a" from "a,b,a" leaves "b,a". An unknown name
  // removes nothing.
  if (auto found = std::ranges::find(all, name); found != all.end()) all.erase(found);
  urls_ = shop_screen::joined(all, 0, all.size());
  // Drops an outer comma and folds double ones, so that empty names do not stay behind as pieces.
  if (urls_.starts_with(',')) urls_.erase(0, 1);
  if (urls_.ends_with(',')) urls_.pop_back();
  shop_screen::replaceAll(urls_, ",,", ",");
}

void OrganisationCodes::replace(const std::string& oldName, const std::string& newName) {
  // Empty text would match at any position, so there is nothing sensible to replace.
  if (!oldName.empty()) shop_screen::replaceAll(urls_, oldName, newName);
}

// Gives the list in the form that is sent, with each name passed through trimUploadImageUrl. The
// text is built with a leading comma that is then cut off: "a" and "b" become ",a,b" and then
// "a,b". A name trimmed to nothing between two others leaves a double comma, which is folded.
std::string OrganisationCodes::stored() const {
  std::string value;
  for (const auto& piece : pieces()) value += "," + StringUtil::trimUploadImageUrl(piece);
  if (value.starts_with(',')) value.erase(0, 1);
  shop_screen::replaceAll(value, ",,", ",");
  return value;
}

// ---- The keyboard ----

KeyboardRider::KeyboardRider(ui::View& form, const std::shared_ptr<ui::ScrollView>& scroll)
    : scroll_(scroll),
      button_(form, [this](double height, ui::View* responder) { follow(height, responder); }) {}

// Runs when the keyboard's height changes. The bottom inset makes room to scroll past the
// keyboard, with the other edges kept; without a focused view that is all that happens.
void KeyboardRider::follow(double height, ui::View* responder) {
  // The scroll view is held weakly, so a call after the form is gone does nothing.
  auto scroll = scroll_.lock();
  if (!scroll) return;
  ui::EdgeInsets inset = scroll->contentInset();
  inset.bottom = height;
  scroll->setContentInset(inset);
  scroll->setScrollIndicatorInsets(inset);
  if (!responder) return;
  const ui::Rect frame = responder->convertRectToView(responder->bounds(), scroll.get());
  const ui::Point offset = scroll->contentOffset();
  // Subtracting the offset turns the content position into one within the visible part. With
  // offset 0, a field 45 high at 400 gives 533; a scroll view 600 high under a keyboard of 216
  // shows 384, so the content moves up by 149. A field that already fits is left where it is.
  const double bottom = frame.minY() - offset.y + kRaiseMargin + frame.height();
  const double visible = scroll->frame().height() - height;
  if (bottom > visible) scroll->setContentOffset({offset.x, offset.y + bottom - visible});
}

// ---- The inspection date ----

std::shared_ptr<UISelectorView> makeDateSelector(
    double width, const std::shared_ptr<UISelectorViewDelegate>& delegate) {
  // No columns are set here; restartDateSelector supplies them and has to run before dateText
  // reads the selector.
  auto selector = UISelectorView::create({0, 0, width, 216});
  selector->setBackgroundColor(ui::Color::fromRGB(236, 236, 236));
  selector->setColorSelector(ui::Color::fromRGB(11, 149, 255));
  selector->setColorStateNormal(ui::Color::fromRGB(141, 142, 144));
  selector->setDelegate(delegate);
  return selector;
}

// Builds the columns anew and puts both back on their first row. The selection follows the reload
// so that it applies to the new columns, and it is not animated, so the rows are in place at once.
void restartDateSelector(UISelectorView& selector) {
  selector.setDataSource(
      std::make_shared<wheel::Columns>(KZCore::buildDateSource(2, std::nullopt).columns));
  selector.reloadAllComponents();
  selector.selectRow(0, 0, false);
  selector.selectRow(0, 1, false);
}

// Joins the chosen entries of the first two columns with a hyphen. The selector must already have
// a data source with both columns.
std::string dateText(const UISelectorView& selector) {
  const auto& columns = *selector.dataSource();
  const auto& rows = selector.selectedIndexPaths();
  auto text = [&](size_t column) {
    // A column without a selection counts as being on its first row; a row past the column's end
    // gives empty text.
    const size_t row = column < rows.size() ? size_t(rows[column].row) : 0;
    return row < columns[column].size() ? columns[column][row] : std::string();
  };
  return text(0) + "-" + text(1);
}

// Call it after licenceCheckFailure has passed: here a missing photo or field simply becomes empty
// text. The date may be empty even then, since that check does not ask for it.
base::Json licenceParams(const ui::View& form, const TQUploadPhotosView& licence,
                         const OrganisationCodes& codes) {
  return {{"licenseimg", StringUtil::trimUploadImageUrl(firstPhoto(licence).value_or(""))},
          {"institutionimg", codes.stored()},
          {"licensecode", fieldText(form, kLicenceNumberRow)},
          {"licensedate", fieldText(form, kInspectionDateRow)},
          {"legalrepresentative", fieldText(form, kRepresentativeRow)}};
}

void beginDateEditing(ui::TextField& field, const std::shared_ptr<UISelectorView>& selector) {
  // Other fields share the same delegate, so all but the inspection date are passed over and keep
  // their own input view.
  if (!selector || field.tag() != kFieldTag + kInspectionDateRow) return;
  field.setInputView(selector);
  // The selector starts from its first rows at each editing, not from the date already in the
  // field.
  restartDateSelector(*selector);
}

void writeDate(const ui::View& form, const UISelectorView& selector) {
  if (auto date = field(form, kInspectionDateRow)) date->setText(dateText(selector));
}

// ---- Submitting ----

std::optional<std::string> licenceCheckFailure(const ui::View& form,
                                               const TQUploadPhotosView& licence,
                                               const OrganisationCodes& codes) {
  // The first thing missing decides the message, and nullopt means the form may be sent.
  const auto photo = firstPhoto(licence);
  if (!photo) return "请上传营业执照";
  if (fieldText(form, kLicenceNumberRow).empty()) return "请填写营业执照号码";
  if (fieldText(form, kRepresentativeRow).empty()) return "请填写企业法人姓名";
  if (codes.urls().empty()) return "请上传组织机构代码证";
  // Uploads are checked last, with the licence photo put beside the codes so that one test covers
  // both.
  auto names = codes.pieces();
  names.push_back(*photo);
  if (anyUploading(names)) return kStillUploading;
  return std::nullopt;
}

// A name beginning with "local" marks a photo whose upload has not finished; a single one is
// enough, and an empty list gives false.
bool anyUploading(const std::vector<std::string>& names) {
  return std::ranges::any_of(names, [](const std::string& name) {
    return name.starts_with("local");
  });
}

void submit(APIHelper::Ptr& helper, base::Json params,
            std::function<void(const Answer&)> heard) {
  // The helper belongs to the caller, is made on the first submission and used again later. What
  // it may still be running is cancelled before the new finish block replaces the old one.
  if (!helper) helper = APIHelper::create();
  helper->cancel(false);
  shop_screen::showLoadingCancelling(kSubmitting, helper);
  helper->setFinishBlock([heard = std::move(heard)](const APIHelper::Ptr& done,
                                                    const std::optional<base::Error>& error) {
    if (error) {
      // A cancelled request shows no message but is still reported, so the caller hears of each
      // outcome.
      if (error->code == RequestFailure::kCancelled) return heard({Answer::Kind::Cancelled, ""});
      shop_screen::showError(error->domain);
      return heard({Answer::Kind::Failed, ""});
    }
    // An empty body is read like any other broken answer: a refusal without a message.
    const auto envelope = BaseModel::initWithData(done->data());
    if (envelope.returncode != 0) {
      shop_screen::showRefusal(envelope.message);
      return heard({Answer::Kind::Refused, envelope.message.value_or("")});
    }
    heard({Answer::Kind::Accepted, ""});
  });
  // Sent last, so that the finish block is in place before an answer or failure can arrive.
  api::uploadDealerIdentify(*helper, params);
}

}  // namespace credential_form

namespace credential_form {

// Absent or null texts keep the record's defaults instead of being converted, while companytype is
// taken over as it stands, null included.
RegistrationRoad RegistrationRoad::of(const base::Object& screen) {
  const base::Json& arguments = screen_arguments::of(screen);
  RegistrationRoad road;
  if (const auto& dealer = base::member(arguments, "dealerid"); !base::isAbsentOrNull(dealer))
    road.dealerid = base::stringValue(dealer);
  road.companytype = base::member(arguments, "companytype");
  if (const auto& name = base::member(arguments, "companytypeName"); !base::isAbsentOrNull(name))
    road.companytypeName = base::stringValue(name);
  road.successView = screen_arguments::delegate<ui::View>(screen, "successView");
  return road;
}

void RegistrationRoad::close(const std::shared_ptr<ui::View>& screen) const {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  // The success view is held weakly and may be gone. Then, or when the navigator finds nothing
  // above it, the given screen is closed instead.
  auto done = successView.lock();
  auto below = done ? navigator->aboveSubview(done.get()) : nullptr;
  navigator->closeView(below ? below : screen, 1);
}

// A cancelled submission leaves no trace. The log counts the other three outcomes, but a failed
// request ends there, as submit has already shown its error.
void answerUpload(const Answer& answer, const char* page, const std::string& event,
                  const RegistrationRoad& road, const std::shared_ptr<ui::View>& screen) {
  if (answer.kind == Answer::Kind::Cancelled) return;
  const bool accepted = answer.kind == Answer::Kind::Accepted;
  TQLogStatistics::c_app_qvn_submitcertificate(page, accepted);
  if (answer.kind == Answer::Kind::Failed) return;
  if (!accepted) {
    // A refusal without a message is still recorded, under a general word for failure.
    AnalyticsStatistics::eventAttributes(
        event, {{"code", answer.message.empty() ? "失败" : answer.message}});
    return;
  }
  shop_screen::showSuccess(kAccepted);
  AnalyticsStatistics::eventAttributes(event, {{"code", "提交成功"}});
  // Closing comes after the message and both records, as the last step of an accepted submission.
  road.close(screen);
}

}  // namespace credential_form
