#ifndef qTarnelModelsIOOptionsWidget_h
#define qTarnelModelsIOOptionsWidget_h

#include "qTarnelModelsModuleExport.h"

#include <qTarnelIOOptionsWidget.h>

#include <QScopedPointer>

class qTarnelModelsIOOptionsWidgetPrivate;

/// \brief Options of a model file in the add-data dialog: the coordinate
/// system the file is read in when it names none ("coordinateSystem").
class QTARNELMODELSMODULE_EXPORT qTarnelModelsIOOptionsWidget : public qTarnelIOOptionsWidget
{
  Q_OBJECT
public:
  typedef qTarnelIOOptionsWidget Superclass;
  explicit qTarnelModelsIOOptionsWidget(QWidget* parent = nullptr);
  ~qTarnelModelsIOOptionsWidget() override;

protected Q_SLOTS:
  void updateProperties();

protected:
  QScopedPointer<qTarnelModelsIOOptionsWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelModelsIOOptionsWidget);
  Q_DISABLE_COPY(qTarnelModelsIOOptionsWidget);
};

#endif
