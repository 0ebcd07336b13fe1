#pragma once
// Scene objects that stand for a banner: ShowSmallBanner and ShowRectBanner show their banner
// while enabled (without a connection they hide every banner and switch themselves off) and
// hide all banners when disabled; CheckInternet and CheckInternetRecBanner switch their
// placeholder off when their banner cannot appear.
#include "platform/component.h"

class ShowSmallBanner : public kl::Component {
  KL_TYPE(ShowSmallBanner)
 public:
  void OnEnable() override;
  void OnDisable() override;
  static void Describe(kl::TypeBuilder<ShowSmallBanner>& t) { (void)t; }
};

class ShowRectBanner : public kl::Component {
  KL_TYPE(ShowRectBanner)
 public:
  void OnEnable() override;
  void OnDisable() override;
  static void Describe(kl::TypeBuilder<ShowRectBanner>& t) { (void)t; }
};

class CheckInternet : public kl::Component {
  KL_TYPE(CheckInternet)
 public:
  void OnEnable() override;
  static void Describe(kl::TypeBuilder<CheckInternet>& t) { (void)t; }
};

class CheckInternetRecBanner : public kl::Component {
  KL_TYPE(CheckInternetRecBanner)
 public:
  void OnEnable() override;
  static void Describe(kl::TypeBuilder<CheckInternetRecBanner>& t) { (void)t; }
};
