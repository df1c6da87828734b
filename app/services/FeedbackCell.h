#pragma once
// A message of the feedback conversation as a chat bubble under its time: the support staff's
// replies on the left, the user's own messages on the right. A voice message is a small bubble of
// fixed size with a speaker and its length; a tap plays it, the speaker stepping through its
// frames while it plays, and a second tap stops it. The cell reaches back to the conversation
// screen (not owned) for the recorder, the message playing and the table.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/table_view_cell.h"

class TQFeedbackView;
namespace ui {
class Button;
class Font;
class Image;
}  // namespace ui

// The phone's stretchable image: the caps stay, the one point after each cap stretches.
std::shared_ptr<ui::Image> stretchableImage(const std::shared_ptr<ui::Image>& image, double leftCap,
                                            double topCap);

class FeedbackCell : public ui::TableViewCell {
  QV_CLASS(FeedbackCell, ui::TableViewCell)

 public:
  // Texts wrap within this width; a text bubble is its text's width plus kBubblePadding.
  static constexpr double kTextWidth = 200;
  static constexpr double kBubblePadding = 25;
  static constexpr double kVoiceWidth = 80;
  static constexpr double kVoiceHeight = 28;
  static constexpr double kFrameInterval = 0.3;
  static constexpr const char* kSpeakerImage = "anstat_fb_audio_play_default";

  static std::shared_ptr<FeedbackCell> create(const std::string& reuseIdentifier, double width) {
    return ui::makeView<FeedbackCell>({0, 0, width, kDefaultFrame.height()},
                                      ui::TableViewCellStyle::Default, reuseIdentifier);
  }
  using ui::TableViewCell::TableViewCell;
  void initWithFrame(const ui::Rect& frame) override;

  // The size a message's text takes in `font` within kTextWidth.
  static ui::Size textSize(const std::string& text, const ui::Font& font);

  // Plays this row's voice message, or stops it when it is the one playing.
  void onPlayBtn();

  bool isLeft() const { return isLeft_; }
  void setIsLeft(bool left);
  const std::optional<std::string>& replyId() const { return replyId_; }
  void setReplyId(std::optional<std::string> replyId);
  void setFeedbackView(const std::shared_ptr<TQFeedbackView>& view) { feedbackView_ = view; }
  int num() const { return num_; }

  const std::shared_ptr<ui::Label>& labTime() const { return labTime_; }
  const std::shared_ptr<ui::ImageView>& ivBg() const { return ivBg_; }
  const std::shared_ptr<ui::ImageView>& audioImg() const { return audioImg_; }
  const std::shared_ptr<ui::Label>& audioLb() const { return audioLb_; }
  const std::shared_ptr<ui::Button>& audioBtn() const { return audioBtn_; }

 protected:
  void layoutSubviews() override;

 private:
  bool isPlayingThis(const TQFeedbackView& view) const;
  void startAnimation();

  bool isLeft_ = false;
  std::optional<std::string> replyId_;
  std::weak_ptr<TQFeedbackView> feedbackView_;
  int num_ = 0;
  std::shared_ptr<ui::Label> labTime_;
  std::shared_ptr<ui::ImageView> ivBg_;
  std::shared_ptr<ui::ImageView> audioImg_;
  std::shared_ptr<ui::Label> audioLb_;
  std::shared_ptr<ui::Button> audioBtn_;
};
