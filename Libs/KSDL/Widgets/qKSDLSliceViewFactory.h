#ifndef qKSDLSliceViewFactory_h
#define qKSDLSliceViewFactory_h

#include "qKSDLLayoutViewFactory.h"

class qKSDLSliceViewFactoryPrivate;
class vtkCollection;

/// \brief Makes a qKSDLSliceWidget for every vtkKSDLSliceNode of the scene and keeps the collection of their logics.
class QKSDLWIDGETS_EXPORT qKSDLSliceViewFactory : public qKSDLLayoutViewFactory
{
  Q_OBJECT
public:
  typedef qKSDLLayoutViewFactory Superclass;
  explicit qKSDLSliceViewFactory(QObject* parent = nullptr);
  ~qKSDLSliceViewFactory() override;

  QString viewClassName() const override;
  /// The logics of the views made so far (owned by the views).
  Q_INVOKABLE vtkCollection* ksdlSliceLogics() const;

protected:
  QWidget* createViewFromNode(vtkKSDLAbstractViewNode* viewNode) override;
  void deleteView(vtkKSDLAbstractViewNode* viewNode) override;

  QScopedPointer<qKSDLSliceViewFactoryPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLSliceViewFactory)
  Q_DISABLE_COPY(qKSDLSliceViewFactory)
};

#endif
