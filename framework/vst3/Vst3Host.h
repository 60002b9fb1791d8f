#pragma once

// Host-side interfaces the plug-in calls or answers: the host application, the
// connection point with its messages and the Linux run loop with its handlers.

#include "framework/vst3/Vst3Base.h"

namespace vst3 {

class IHostApplication : public FUnknown {
public:
  static constexpr Tuid iid = Tuid::FromWords(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);

  virtual tresult getName(String128 name) = 0;
  virtual tresult createInstance(TUID cid, TUID iid, void** obj) = 0;

protected:
  ~IHostApplication() = default;
};

// Attributes of a message; the plug-in reads none, so no method is declared.
class IAttributeList : public FUnknown {
public:
  static constexpr Tuid iid = Tuid::FromWords(0x1E5F0AEB, 0xCC7F4533, 0xA2544011, 0x38AD5EE4);

protected:
  ~IAttributeList() = default;
};

class IMessage : public FUnknown {
public:
  static constexpr Tuid iid = Tuid::FromWords(0x936F033B, 0xC6C047DB, 0xBB0882F8, 0x13C1E613);

  virtual FIDString getMessageID() = 0;
  virtual void setMessageID(FIDString id) = 0;
  virtual IAttributeList* getAttributes() = 0;

protected:
  ~IMessage() = default;
};

class IConnectionPoint : public FUnknown {
public:
  static constexpr Tuid iid = Tuid::FromWords(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);

  virtual tresult connect(IConnectionPoint* other) = 0;
  virtual tresult disconnect(IConnectionPoint* other) = 0;
  virtual tresult notify(IMessage* message) = 0;

protected:
  ~IConnectionPoint() = default;
};

namespace Linux {

class IEventHandler : public FUnknown {
public:
  static constexpr Tuid iid = Tuid::FromWords(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);

  virtual void onFDIsSet(int fd) = 0;

protected:
  ~IEventHandler() = default;
};

class ITimerHandler : public FUnknown {
public:
  static constexpr Tuid iid = Tuid::FromWords(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);

  virtual void onTimer() = 0;

protected:
  ~ITimerHandler() = default;
};

// The host's UI-thread run loop: a plug-in registers timers and file handlers.
class IRunLoop : public FUnknown {
public:
  static constexpr Tuid iid = Tuid::FromWords(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);

  virtual tresult registerEventHandler(IEventHandler* handler, int fd) = 0;
  virtual tresult unregisterEventHandler(IEventHandler* handler) = 0;
  virtual tresult registerTimer(ITimerHandler* handler, uint64_t milliseconds) = 0;
  virtual tresult unregisterTimer(ITimerHandler* handler) = 0;

protected:
  ~IRunLoop() = default;
};

} // namespace Linux

} // namespace vst3
