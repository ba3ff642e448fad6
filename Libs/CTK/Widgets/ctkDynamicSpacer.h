#ifndef ctkDynamicSpacer_h
#define ctkDynamicSpacer_h

#include "ctkWidgetsExport.h"

#include <QWidget>
#include <QScopedPointer>

class ctkDynamicSpacerPrivate;

/// \brief An empty widget whose size policy switches between an active and
/// an inactive one, e.g. to take the space of collapsed sections.
class CTKWIDGETS_EXPORT ctkDynamicSpacer : public QWidget
{
  Q_OBJECT
  Q_PROPERTY(bool active READ isActive WRITE setActive)
  Q_PROPERTY(QSizePolicy activeSizePolicy READ activeSizePolicy WRITE setActiveSizePolicy)
  Q_PROPERTY(QSizePolicy inactiveSizePolicy READ inactiveSizePolicy WRITE setInactiveSizePolicy)

public:
  explicit ctkDynamicSpacer(QWidget* parent = nullptr);
  ~ctkDynamicSpacer() override;

  bool isActive() const;
  QSizePolicy activeSizePolicy() const;
  void setActiveSizePolicy(QSizePolicy sizePolicy);
  QSizePolicy inactiveSizePolicy() const;
  void setInactiveSizePolicy(QSizePolicy sizePolicy);

public Q_SLOTS:
  void activate(bool enable = true);
  void setActive(bool enable);
  /// The opposite of setActive: follows a "collapsed" signal, for example.
  void setInactive(bool inactive);

protected:
  QScopedPointer<ctkDynamicSpacerPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkDynamicSpacer)
  Q_DISABLE_COPY(ctkDynamicSpacer)
};

#endif
