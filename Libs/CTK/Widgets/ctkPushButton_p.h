#ifndef ctkPushButton_p_h
#define ctkPushButton_p_h

// Internal to CTKWidgets: the private part of ctkPushButton, shared with
// the buttons derived from it.

#include "ctkPushButton.h"

class ctkPushButtonPrivate
{
public:
  virtual ~ctkPushButtonPrivate() = default;
  Qt::Alignment ButtonTextAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
  Qt::Alignment IconAlignment = Qt::AlignLeft | Qt::AlignVCenter;
};

#endif
