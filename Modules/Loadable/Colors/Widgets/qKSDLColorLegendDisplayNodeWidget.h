#ifndef qKSDLColorLegendDisplayNodeWidget_h
#define qKSDLColorLegendDisplayNodeWidget_h

#include "qTarnelColorsModuleWidgetsExport.h"

#include <qKSDLWidget.h>

#include <ctkVTKObject.h>

#include <QScopedPointer>

class QAbstractButton;
class qKSDLColorLegendDisplayNodeWidgetPrivate;
class vtkKSDLColorLegendDisplayNode;
class vtkKSDLNode;

/// \brief Edits one colour legend display node: visibility and views,
/// title, value or colour-name labels, number of labels and colours,
/// orientation, position and size in the view, and the text properties of
/// title and labels. Every control writes into the node at once and every
/// change of the node refreshes the controls. The node is not owned.
class QTARNELCOLORSMODULEWIDGETS_EXPORT qKSDLColorLegendDisplayNodeWidget : public qKSDLWidget
{
  Q_OBJECT
  QVTK_OBJECT
public:
  typedef qKSDLWidget Superclass;
  explicit qKSDLColorLegendDisplayNodeWidget(QWidget* parent = nullptr);
  ~qKSDLColorLegendDisplayNodeWidget() override;

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* scene) override;
  void setKSDLColorLegendDisplayNode(vtkKSDLColorLegendDisplayNode* node);
  /// A node that is not a colour legend display node counts as none.
  void setKSDLColorLegendDisplayNode(vtkKSDLNode* node);
  /// The edited node (null when none, or after it was deleted).
  vtkKSDLColorLegendDisplayNode* ksdlColorLegendDisplayNode();

  void onColorLegendVisibilityToggled(bool visible);
  void onTitleTextChanged(const QString& text);
  void onLabelFormatChanged(const QString& format);
  void onMaximumNumberOfColorsChanged(int count);
  void onNumberOfLabelsChanged(int count);

protected Q_SLOTS:
  void updateWidgetFromKSDL();
  void onColorLegendOrientationButtonClicked(QAbstractButton* button);
  void onLabelTextButtonClicked(QAbstractButton* button);
  void onPositionChanged();
  void onSizeChanged();

protected:
  QScopedPointer<qKSDLColorLegendDisplayNodeWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLColorLegendDisplayNodeWidget);
  Q_DISABLE_COPY(qKSDLColorLegendDisplayNodeWidget);
};

#endif
