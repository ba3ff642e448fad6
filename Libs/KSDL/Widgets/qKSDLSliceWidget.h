/*
 * Joins the general view-widget interface to slice-specific access. The overrides answer with base
 * types for code that handles view widgets in general, while their sibling accessors return the
 * slice types. The scene, the nodes and the image input arrive through public slots, so signals
 * can drive them, and name, label, color and orientations double as Qt properties. The state sits
 * behind a private object, which subclasses may extend.
 */
#ifndef qKSDLSliceWidget_h
#define qKSDLSliceWidget_h

#include "qKSDLAbstractViewWidget.h"

// Only pointers to these types appear below, so forward declarations are enough; a source file
// that calls into them has to include their headers.
class qKSDLSliceControllerWidget;
class qKSDLSliceVerticalControllerWidget;
class qKSDLSliceView;
class qKSDLSliceWidgetPrivate;
class vtkAlgorithmOutput;
class vtkCollection;
class vtkCornerAnnotation;
class vtkInteractorObserver;
class vtkKSDLNode;
class vtkKSDLSliceCompositeNode;
class vtkKSDLSliceLogic;
class vtkKSDLSliceNode;

/// \brief Complete slice viewer: controller bar, slice view and vertical
/// offset slider around one slice logic and slice node.
class QKSDLWIDGETS_EXPORT qKSDLSliceWidget : public qKSDLAbstractViewWidget
{
  Q_OBJECT
  Q_PROPERTY(QString sliceOrientation READ sliceOrientation WRITE setSliceOrientation)
  Q_PROPERTY(QString sliceViewName READ sliceViewName WRITE setSliceViewName)
  Q_PROPERTY(QString sliceViewLabel READ sliceViewLabel WRITE setSliceViewLabel)
  Q_PROPERTY(QColor sliceViewColor READ sliceViewColor WRITE setSliceViewColor)
  Q_PROPERTY(Qt::Orientation sliceOffsetSliderOrientation READ sliceOffsetSliderOrientation WRITE
      setSliceOffsetSliderOrientation)
public:
  typedef qKSDLAbstractViewWidget Superclass;
  explicit qKSDLSliceWidget(QWidget* parent = nullptr);
  // Must be defined where qKSDLSliceWidgetPrivate is a complete type, because destroying the
  // QScopedPointer deletes it.
  ~qKSDLSliceWidget() override;

  Q_INVOKABLE qKSDLSliceControllerWidget* sliceController() const;
  Q_INVOKABLE qKSDLViewControllerBar* controllerWidget() const override;
  Q_INVOKABLE qKSDLSliceVerticalControllerWidget* sliceVerticalController() const;
  Q_INVOKABLE vtkKSDLSliceNode* ksdlSliceNode() const;
  Q_INVOKABLE vtkKSDLAbstractViewNode* ksdlAbstractViewNode() const override;
  Q_INVOKABLE vtkKSDLSliceLogic* sliceLogic() const;
  Q_INVOKABLE vtkKSDLAbstractLogic* logic() const override;
  Q_INVOKABLE QString sliceOrientation() const;
  Q_INVOKABLE vtkAlgorithmOutput* imageDataConnection() const;
  Q_INVOKABLE vtkKSDLSliceCompositeNode* ksdlSliceCompositeNode() const;
  Q_INVOKABLE vtkInteractorObserver* interactorStyle() const;
  Q_INVOKABLE vtkCornerAnnotation* overlayCornerAnnotation() const;
  Q_INVOKABLE void setSliceLogics(vtkCollection* logics);
  Q_INVOKABLE qKSDLSliceView* sliceView() const;
  Q_INVOKABLE QWidget* viewWidget() const override;

  // These accessors need no Q_INVOKABLE: the meta-object system reaches them through the
  // Q_PROPERTY declarations above.
  QString sliceViewName() const;
  void setSliceViewName(const QString& name);
  QString sliceViewLabel() const;
  void setSliceViewLabel(const QString& label);
  QColor sliceViewColor() const;
  void setSliceViewColor(const QColor& color);
  Qt::Orientation sliceOffsetSliderOrientation() const;

Q_SIGNALS:
  void nodeAboutToBeEdited(vtkKSDLNode* node);

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* newScene) override;
  void setKSDLSliceNode(vtkKSDLSliceNode* newSliceNode);
  void setKSDLAbstractViewNode(vtkKSDLAbstractViewNode* newViewNode) override;
  void setImageDataConnection(vtkAlgorithmOutput* newImageDataConnection);
  void setSliceOrientation(const QString& orientation);
  void fitSliceToBackground();
  void setSliceOffsetSliderOrientation(Qt::Orientation orientation);

protected:
  void showEvent(QShowEvent* event) override;
  // Lets a subclass hand in its own private object derived from qKSDLSliceWidgetPrivate;
  // slice_d_ptr then holds the one object for both levels.
  qKSDLSliceWidget(qKSDLSliceWidgetPrivate* pimpl, QWidget* parent);
  QScopedPointer<qKSDLSliceWidgetPrivate> slice_d_ptr;

private:
  Q_DECLARE_PRIVATE_D(slice_d_ptr, qKSDLSliceWidget);
  Q_DISABLE_COPY(qKSDLSliceWidget);
};

#endif
