// PlainEmpty: a program that links and registers the same image and
// transform file formats as the tools' processes and does nothing else; the
// start-up cost alone. (Including the reader headers is what makes the
// toolkit register its formats when the program starts.)

#include <itkImageFileReader.h>
#include <itkTransformFileReader.h>

int main()
{
  return 0;
}
