/*
 * Turns the device's reachability state into a yes or no for the ad loads. Both kinds of
 * connection count as yes, and the debug switch changes only the logging, not the answer.
 */
#include "plugin/ads/internet_checker.h"

#include "platform/device/device.h"

namespace vh::VelmoraPlugin {

// Reachable means that a network is there: Wi-Fi without working internet access still gives true.
bool InternetChecker::IsInternetAvailable() {
  switch (Device::Current().internetReachability()) {
    case NetworkReachability::ReachableViaLocalAreaNetwork:
      Log("Connected via Wi-Fi.");
      return true;
    case NetworkReachability::ReachableViaCarrierDataNetwork:
      Log("Connected via Mobile Data.");
      return true;
    case NetworkReachability::NotReachable:
      Log("No internet connection.");
      return false;
  }
  return true;  // a state this build does not know: treat as reachable, without a line
}

void InternetChecker::Log(std::string_view message) const {
  if (debug) Debug::Log(message);
}

void RegisterInternetChecker() {
  auto b = TypeRegistry::Get().Register<InternetChecker>("InternetChecker");
  WithSingeltonFields(b).Field("debug", &InternetChecker::debug);
}

}  // namespace vh::VelmoraPlugin
