#ifndef ctkToolTipTrapper_h
#define ctkToolTipTrapper_h

#include "ctkWidgetsExport.h"

#include <QObject>
#include <QScopedPointer>

class ctkToolTipTrapperPrivate;

/// \brief Switches tool tips off for the whole application while
/// toolTipsTrapped is true; with toolTipsWordWrapped, plain-text tool tips
/// are shown wrapped.
class CTKWIDGETS_EXPORT ctkToolTipTrapper : public QObject
{
  Q_OBJECT
  Q_PROPERTY(bool toolTipsTrapped READ toolTipsTrapped WRITE setToolTipsTrapped)
  Q_PROPERTY(bool toolTipsWordWrapped READ toolTipsWordWrapped WRITE setToolTipsWordWrapped)

public:
  explicit ctkToolTipTrapper(QObject* parent = nullptr);
  ctkToolTipTrapper(bool toolTipsTrapped, bool toolTipsWordWrapped, QObject* parent = nullptr);
  ~ctkToolTipTrapper() override;

  bool toolTipsTrapped() const;
  bool toolTipsWordWrapped() const;

  bool eventFilter(QObject* watched, QEvent* event) override;

public Q_SLOTS:
  void setToolTipsTrapped(bool toolTipsTrapped);
  void setToolTipsWordWrapped(bool toolTipsWordWrapped);

protected:
  QScopedPointer<ctkToolTipTrapperPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkToolTipTrapper)
  Q_DISABLE_COPY(ctkToolTipTrapper)
};

#endif
