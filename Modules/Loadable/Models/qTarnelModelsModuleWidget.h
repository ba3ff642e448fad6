#ifndef qTarnelModelsModuleWidget_h
#define qTarnelModelsModuleWidget_h

#include "qTarnelModelsModuleExport.h"

#include <qTarnelAbstractModuleWidget.h>

#include <QScopedPointer>

class qTarnelModelsModuleWidgetPrivate;
class vtkKSDLNode;

/// \brief Panel of the Models module: the models of the scene in a subject
/// hierarchy tree, the display properties and the information of the
/// selected model.
class QTARNELMODELSMODULE_EXPORT qTarnelModelsModuleWidget : public qTarnelAbstractModuleWidget
{
  Q_OBJECT
public:
  typedef qTarnelAbstractModuleWidget Superclass;
  explicit qTarnelModelsModuleWidget(QWidget* parent = nullptr);
  ~qTarnelModelsModuleWidget() override;

  /// Selects the first model of the tree when nothing is selected.
  void enter() override;
  /// Selects a model, or the model of a model display node.
  bool setEditedNode(vtkKSDLNode* node, QString role = QString(), QString context = QString()) override;

public Q_SLOTS:
  void onCurrentNodeChanged(vtkKSDLNode* node);

protected:
  void setup() override;

  QScopedPointer<qTarnelModelsModuleWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelModelsModuleWidget);
  Q_DISABLE_COPY(qTarnelModelsModuleWidget);
};

#endif
