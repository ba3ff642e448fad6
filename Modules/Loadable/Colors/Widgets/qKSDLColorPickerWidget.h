#ifndef qKSDLColorPickerWidget_h
#define qKSDLColorPickerWidget_h

#include "qTarnelColorsModuleWidgetsExport.h"

#include <qKSDLWidget.h>

#include <ctkVTKObject.h>

#include <QScopedPointer>

class qKSDLColorPickerWidgetPrivate;
class vtkKSDLColorLogic;
class vtkKSDLNode;
class vtkObject;

/// \brief Picks one entry of a colour node of the scene: a colour table
/// selector, the entries of the chosen table as a wrapping list of swatches
/// and names, and a search box that makes the first entry whose name starts
/// with (else contains) the text current. Until the user chooses a table it
/// shows the colour logic's default one, waiting for it to be added.
class QTARNELCOLORSMODULEWIDGETS_EXPORT qKSDLColorPickerWidget : public qKSDLWidget
{
  Q_OBJECT
  QVTK_OBJECT
public:
  typedef qKSDLWidget Superclass;
  explicit qKSDLColorPickerWidget(QWidget* parent = nullptr);
  ~qKSDLColorPickerWidget() override;

  Q_INVOKABLE void setKSDLColorLogic(vtkKSDLColorLogic* colorLogic);
  Q_INVOKABLE vtkKSDLColorLogic* ksdlColorLogic() const;
  Q_INVOKABLE vtkKSDLNode* currentColorNode() const;

  bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
  void currentColorNodeChanged(vtkKSDLNode* node);
  void colorEntrySelected(int index);
  void colorSelected(QColor color);
  void colorNameSelected(QString name);

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* scene) override;
  void setCurrentColorNode(vtkKSDLNode* node);
  void setCurrentColorNodeToDefault();

protected Q_SLOTS:
  void onNodeAdded(vtkObject* caller, vtkObject* node);
  void onCurrentColorNodeChanged(vtkKSDLNode* node);
  void onTextChanged(QString colorText);

protected:
  QScopedPointer<qKSDLColorPickerWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLColorPickerWidget);
  Q_DISABLE_COPY(qKSDLColorPickerWidget);
};

#endif
