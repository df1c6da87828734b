/*
 * Registers the screen class, which takes its behaviour from TQWebViewController.
 */
#include "app/web/TQEmissionSearchViewController.h"

QV_REGISTER_CLASS(TQEmissionSearchViewController)
