#pragma once
// What the wallet view tells the screen that runs it. Both optional: a view whose delegate does
// not handle back closes itself.

class TQWalletView;

class TQWalletViewDelegate {
 public:
  virtual ~TQWalletViewDelegate() = default;
  // "返回"; false: not handled.
  virtual bool walletViewDidCancle(TQWalletView&) { return false; }
  // A menu row, by its tag.
  virtual void walletViewDidSelectRowWithInfoBarButtonTag(TQWalletView&, unsigned /*tag*/) {}
};
