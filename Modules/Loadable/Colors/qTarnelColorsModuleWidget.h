#ifndef qTarnelColorsModuleWidget_h
#define qTarnelColorsModuleWidget_h

#include <qTarnelAbstractModuleWidget.h>

#include <QScopedPointer>

class qTarnelColorsModuleWidgetPrivate;
class vtkKSDLNode;
class vtkKSDLScene;

/// \brief Panel of the Colors module: picks a colour node, edits user colour
/// tables (number of colours, added entries, scalar range) and creates,
/// re-colours and deletes the colour legend of a volume or model. Built-in
/// colour nodes are shown read-only.
class qTarnelColorsModuleWidget : public qTarnelAbstractModuleWidget
{
  Q_OBJECT
public:
  typedef qTarnelAbstractModuleWidget Superclass;
  explicit qTarnelColorsModuleWidget(QWidget* parent = nullptr);
  ~qTarnelColorsModuleWidget() override;

  /// Selects \a node when it is a colour node.
  bool setEditedNode(vtkKSDLNode* node, QString role = QString(), QString context = QString()) override;

public Q_SLOTS:
  /// Holds \a scene, then selects the default label map colour table when
  /// no colour node is selected yet.
  void setKSDLScene(vtkKSDLScene* scene) override;
  /// Selects \a colorNode in the colour selector.
  void setCurrentColorNode(vtkKSDLNode* colorNode);
  void updateNumberOfColors();
  void setLookupTableRange(double min, double max);
  /// Asks for a name and adds an editable copy of the current colour node.
  void copyCurrentColorNode();
  /// Asks for a name and adds an empty user colour table.
  void addNewColorTableNode();
  void addNewColorInCurrentNode();
  /// Empties the entry of the current row of the colour view.
  void removeCurrentColorEntry();
  void onDisplayableNodeChanged(vtkKSDLNode* node);
  void createColorLegend();
  void deleteColorLegend();
  void useCurrentColorsForColorLegend();
  void onKSDLColorNodeChanged(vtkKSDLNode* node);
  void updateColorLegendFromKSDL();

protected:
  void setup() override;

  QScopedPointer<qTarnelColorsModuleWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelColorsModuleWidget);
  Q_DISABLE_COPY(qTarnelColorsModuleWidget);
};

#endif
