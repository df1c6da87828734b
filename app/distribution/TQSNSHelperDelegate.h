#pragma once
// What a share helper tells its owner of a share's outcome, with the channel the share went to
// (1 microblog, 4 messenger chat, 5 messenger timeline, 8 text message). Every operation is
// optional: the owner overrides those it wants.

class TQSNSHelper;

class TQSNSHelperDelegate {
 public:
  virtual ~TQSNSHelperDelegate() = default;
  virtual void TQSNSHelperShareSuccessWithChannelType(TQSNSHelper& /*helper*/,
                                                      unsigned /*channelType*/) {}
  virtual void TQSNSHelperShareFailedWithChannelType(TQSNSHelper& /*helper*/,
                                                     unsigned /*channelType*/) {}
  // The package's own screen was closed without a share.
  virtual void TQSNSHelperShareCancelled() {}
};
