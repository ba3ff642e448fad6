#ifndef qKSDLLayoutSliceViewFactory_h
#define qKSDLLayoutSliceViewFactory_h

#include "qKSDLLayoutViewFactory.h"

class qKSDLLayoutSliceViewFactoryPrivate;
class vtkCollection;

/// \brief Makes a qKSDLSliceWidget for every vtkKSDLSliceNode of the scene and keeps the collection of their logics.
class QKSDLWIDGETS_EXPORT qKSDLLayoutSliceViewFactory : public qKSDLLayoutViewFactory
{
  Q_OBJECT
public:
  typedef qKSDLLayoutViewFactory Superclass;
  explicit qKSDLLayoutSliceViewFactory(QObject* parent = nullptr);
  ~qKSDLLayoutSliceViewFactory() override;

  QString viewClassName() const override;
  /// The logics of the views made so far (owned by the views).
  Q_INVOKABLE vtkCollection* sliceLogics() const;

protected:
  QWidget* createViewFromNode(vtkKSDLAbstractViewNode* viewNode) override;
  void deleteView(vtkKSDLAbstractViewNode* viewNode) override;

  QScopedPointer<qKSDLLayoutSliceViewFactoryPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLLayoutSliceViewFactory)
  Q_DISABLE_COPY(qKSDLLayoutSliceViewFactory)
};

#endif
