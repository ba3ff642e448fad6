#ifndef qTarnelSceneIOOptionsWidget_h
#define qTarnelSceneIOOptionsWidget_h

#include "qTarnelDataModuleExport.h"

#include <qTarnelIOOptionsWidget.h>

#include <QScopedPointer>

class qTarnelSceneIOOptionsWidgetPrivate;

/// \brief Options of a scene file: whether it replaces the current scene
/// ("clear") or is added to it.
class QTARNELDATAMODULE_EXPORT qTarnelSceneIOOptionsWidget : public qTarnelIOOptionsWidget
{
  Q_OBJECT
public:
  typedef qTarnelIOOptionsWidget Superclass;
  explicit qTarnelSceneIOOptionsWidget(QWidget* parent = nullptr);
  ~qTarnelSceneIOOptionsWidget() override;

  /// Takes "clear" when the properties hold it.
  void updateGUI(const qTarnelIO::IOProperties& properties) override;

protected Q_SLOTS:
  void updateProperties();

protected:
  QScopedPointer<qTarnelSceneIOOptionsWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSceneIOOptionsWidget);
  Q_DISABLE_COPY(qTarnelSceneIOOptionsWidget);
};

#endif
