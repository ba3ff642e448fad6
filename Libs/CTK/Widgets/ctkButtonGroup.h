#ifndef ctkButtonGroup_h
#define ctkButtonGroup_h

#include "ctkWidgetsExport.h"

#include <QButtonGroup>
#include <QScopedPointer>

class ctkButtonGroupPrivate;

/// \brief An exclusive button group in which clicking the checked button
/// unchecks it, leaving no button checked.
class CTKWIDGETS_EXPORT ctkButtonGroup : public QButtonGroup
{
  Q_OBJECT

public:
  explicit ctkButtonGroup(QObject* parent = nullptr);
  ~ctkButtonGroup() override;

protected Q_SLOTS:
  void onButtonClicked(QAbstractButton* button);
  void onButtonPressed(QAbstractButton* button);

protected:
  QScopedPointer<ctkButtonGroupPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkButtonGroup)
  Q_DISABLE_COPY(ctkButtonGroup)
};

#endif
