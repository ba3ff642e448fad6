/*
 * Gives the Python tests a QObject that passes VTK pointers through slots, a property and a
 * signal, and an int counter as a plain case. Own is created with the object.
 */
#ifndef ctkScriptingPythonTestObject_h
#define ctkScriptingPythonTestObject_h

#include <QObject>

#include <vtkNew.h>
#include <vtkPolyData.h>

class vtkObject;

// An object whose slots, property and signal carry VTK pointers.
class ctkScriptingPythonTestObject : public QObject
{
  Q_OBJECT
  Q_PROPERTY(vtkPolyData* mesh READ mesh WRITE setMesh)
  Q_PROPERTY(int counter MEMBER Counter)

public:
  explicit ctkScriptingPythonTestObject(QObject* parent = nullptr);
  ~ctkScriptingPythonTestObject() override;

  int Counter = 0;
  vtkNew<vtkPolyData> Own;
  // Holds a counted reference, so it has to be changed through setMesh() and not assigned
  // directly.
  vtkPolyData* Mesh = nullptr;

  vtkPolyData* mesh() const { return this->Mesh; }
  void setMesh(vtkPolyData* mesh);

public Q_SLOTS:
  vtkPolyData* ownPolyData() { return this->Own; }
  int pointCount(vtkPolyData* polyData) const;
  QString className(vtkObject* object) const;
  void increment() { ++this->Counter; }

Q_SIGNALS:
  void objectModified(vtkObject* object);
};

#endif
