#ifndef qTarnelDynamicModelerModuleWidget_h
#define qTarnelDynamicModelerModuleWidget_h

#include "qTarnelDynamicModelerModuleExport.h"

#include <qTarnelAbstractModuleWidget.h>

#include <QIcon>
#include <QScopedPointer>

class qTarnelDynamicModelerModuleWidgetPrivate;
class vtkTarnelDynamicModelerTool;

/// \brief Panel of the Dynamic Modeler module.
///
/// One button per tool creates a parameter node for that tool; the tree
/// lists the parameter nodes and picks the edited one. The input, parameter
/// and output rows are built from the tables of the node's tool; every
/// change is written into the node at once. "Apply" runs the tool once; its
/// check box switches continuous update on and off.
class QTARNELDYNAMICMODELERMODULE_EXPORT qTarnelDynamicModelerModuleWidget : public qTarnelAbstractModuleWidget
{
  Q_OBJECT
public:
  typedef qTarnelAbstractModuleWidget Superclass;
  explicit qTarnelDynamicModelerModuleWidget(QWidget* parent = nullptr);
  ~qTarnelDynamicModelerModuleWidget() override;

public Q_SLOTS:
  void onAddToolClicked();
  void onParameterNodeChanged();
  void updateWidgetFromKSDL();
  void updateKSDLFromWidget();
  void onApplyButtonClicked();

protected:
  void setup() override;

  void addToolButton(QIcon icon, vtkTarnelDynamicModelerTool* tool, int row, int column);
  bool isInputWidgetsRebuildRequired();
  void rebuildInputWidgets();
  void rebuildParameterWidgets();
  void rebuildOutputWidgets();
  void updateInputWidgets();
  void updateParameterWidgets();
  void updateOutputWidgets();

  QScopedPointer<qTarnelDynamicModelerModuleWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelDynamicModelerModuleWidget);
  Q_DISABLE_COPY(qTarnelDynamicModelerModuleWidget);
};

#endif
