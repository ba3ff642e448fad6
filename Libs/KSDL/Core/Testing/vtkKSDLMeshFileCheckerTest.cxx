// Tests of the mesh-file checker: what it accepts, what it refuses and why,
// and the PLY files it parses itself.

#include "vtkKSDLMeshFileChecker.h"

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkIdList.h>
#include <vtkPointData.h>
#include <vtkUnsignedCharArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkUnstructuredGrid.h>

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace
{
// Takes the four bytes of value as they lie in memory, which is lowest byte first on a
// little-endian host: 2 becomes 02 00 00 00.
QByteArray LittleEndianInt(unsigned int value)
{
  QByteArray bytes(4, '\0');
  std::memcpy(bytes.data(), &value, 4);
  return bytes;
}

// Builds a binary STL of an 80-byte header, a 4-byte triangle count and 50 zero bytes per
// triangle. The count written and the triangles really appended are separate arguments, so a row
// can make them disagree: (2, 2) and (1000000, 2) both give 184 bytes, but the second claims
// 50,000,084.
QByteArray BinarySTL(unsigned int claimed, unsigned int present)
{
  QByteArray content(80, ' ');
  // The text is exactly the 26 characters it replaces. Any other length would change the 80-byte
  // header and shift the count behind it.
  content.replace(0, 26, "solid-less binary STL file");
  content += LittleEndianInt(claimed);
  content += QByteArray(50 * static_cast<int>(present), '\0');
  return content;
}

/// Writes \a content to \a file, whose name it returns.
std::string WriteFile(const std::string& file, const QByteArray& content)
{
  // Binary mode keeps line ends and zero bytes as given on any platform. Truncation matters
  // because rows with the same extension reuse one file name, and the tail of a longer earlier row
  // must not survive. The stream closes on return, so the content is on disk before the checker
  // opens it.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(content.constData(), content.size());
  return file;
}

// Announces three vertices and one face. Rows append the matching data lines, or lines that break
// the promise. The list count is an uchar, so a face may claim up to 255 indices.
const char* const PlyHeader = "ply\nformat ascii 1.0\ncomment 3D output. SPACE=RAS\nelement vertex 3\n"
                              "property float x\nproperty float y\nproperty float z\n"
                              "element face 1\nproperty list uchar int vertex_indices\nend_header\n";
} // namespace

// Qt Test finds the private slots through the meta-object and runs them as tests. A slot whose
// name ends in _data is not a test itself: it fills the table for the slot of the same name, which
// then runs once per row.
class vtkKSDLMeshFileCheckerTest : public QObject
{
  Q_OBJECT

private slots:
  void checkFile_data();
  void checkFile();
  void quotedBytesAreText_data();
  void quotedBytesAreText();
  void plyParsed();
  void plyBinaryBigEndian();
  void plyBinaryTypes_data();
  void plyBinaryTypes();
  void cellsAreValid();

private:
  // Holds the files written by checkFile and quotedBytesAreText, and is deleted with its content
  // when the test object goes.
  QTemporaryDir Folder;
};

// Fills the table for checkFile. A row streams its four values in the order of the columns below,
// and their types must match the columns.
void vtkKSDLMeshFileCheckerTest::checkFile_data()
{
  QTest::addColumn<QString>("extension");
  // A bare string literal streamed into a row is stored as a QString, so contents are wrapped in
  // QByteArray to match this column.
  QTest::addColumn<QByteArray>("content");
  // For a refused file this is a part of the expected message, not the whole of it.
  QTest::addColumn<QString>("reason"); // empty: accepted
  // The text the checker reports for an accepted file: the title line of a legacy VTK file, the
  // header of a binary STL, the leading comment of an OBJ or PLY. It is empty for the XML, BYU and
  // UCD rows, and is not compared when a file is refused.
  QTest::addColumn<QString>("marker");

  const QByteArray legacyHead = "# vtk DataFile Version 5.1\nmade here SPACE=LPS\nASCII\nDATASET POLYDATA\n";
  // In this layout "POLYGONS 2 3" counts offsets and connectivity entries, not cells: the two
  // offsets 0 and 3 bound a single triangle made of entries 0 to 2.
  QTest::newRow("legacy, offsets and connectivity")
    << ".vtk"
    << QByteArray(legacyHead + "POINTS 3 float\n0 0 0 1 0 0 0 1 0\nPOLYGONS 2 3\nOFFSETS vtktypeint64\n0 3\n"
                               "CONNECTIVITY vtktypeint64\n0 1 2\n")
    << ""
    << "made here SPACE=LPS";
  // In the classic layout "POLYGONS 1 4" means one cell and four numbers in all: the size 3
  // followed by three point ids.
  QTest::newRow("legacy, classic cells")
    << ".vtk"
    << QByteArray("# vtk DataFile Version 4.2\nx\nASCII\nDATASET POLYDATA\nPOINTS 3 float\n0 0 0 1 0 0 0 1 0\n"
                  "POLYGONS 1 4\n3 0 1 2\n")
    << ""
    << "x";
  QTest::newRow("legacy, points beyond the file")
    << ".vtk" << QByteArray(legacyHead + "POINTS 1000000 float\n0 0 0\n") << "POINTS section needs more data"
    << "";
  // The cell says it has 7 points, but the total of 4 numbers leaves only three ids after the
  // size.
  QTest::newRow("legacy, cell sizes that do not add up")
    << ".vtk"
    << QByteArray("# vtk DataFile Version 4.2\nx\nASCII\nDATASET POLYDATA\nPOINTS 3 float\n0 0 0 1 0 0 0 1 0\n"
                  "POLYGONS 1 4\n7 0 1 2\n")
    << "POLYGONS section is inconsistent"
    << "";
  // Three offsets describe two cells. With 0, 3, 1 the second cell would have 1 - 3 = -2 points.
  QTest::newRow("legacy, offsets going backwards")
    << ".vtk"
    << QByteArray(legacyHead + "POINTS 3 float\n0 0 0 1 0 0 0 1 0\nPOLYGONS 3 3\nOFFSETS vtktypeint64\n0 3 1\n"
                               "CONNECTIVITY vtktypeint64\n0 1 2\n")
    << "offsets go backwards"
    << "";
  QTest::newRow("legacy, no header") << ".vtk" << QByteArray("POINTS 3 float\n") << "does not start with a VTK"
                                     << "";
  // The header is well formed here. It is the kind of dataset that is refused, since only poly
  // data and unstructured grids count as meshes.
  QTest::newRow("legacy, image data") << ".vtk"
                                      << QByteArray("# vtk DataFile Version 4.2\nx\nASCII\nDATASET STRUCTURED_POINTS\n")
                                      << "no poly data or unstructured grid"
                                      << "";
  QTest::newRow("empty") << ".vtk" << QByteArray() << "is empty"
                         << "";
  // Sections shorter than their header says: the readers fill them with
  // zeros (or stop there) and report it on the console only.
  const QByteArray triangle = "POINTS 3 float\n0 0 0 1 0 0 0 1 0\n";
  // Three normals need nine numbers and six are given.
  QTest::newRow("legacy, normals shorter than the points")
    << ".vtk" << QByteArray(legacyHead + triangle + "POINT_DATA 3\nNORMALS n float\n0 0 1 0 0 1\n")
    << "NORMALS section needs more data than the file holds"
    << "";
  QTest::newRow("legacy, scalars shorter than the points")
    << ".vtk" << QByteArray(legacyHead + triangle + "POINT_DATA 3\nSCALARS s float 1\nLOOKUP_TABLE default\n1 2\n")
    << "SCALARS section ends early"
    << "";
  // The field array "label" has 2 components and 1 tuple, so two integers are due and only the 7
  // is there. The mesh before it is complete, which shows that attribute sections are checked too.
  QTest::newRow("legacy, cell array shorter than the cells")
    << ".vtk"
    << QByteArray(legacyHead + triangle +
                  "POLYGONS 2 3\nOFFSETS vtktypeint64\n0 3\nCONNECTIVITY vtktypeint64\n0 1 2\n"
                  "CELL_DATA 1\nFIELD FieldData 1\nlabel 2 1 int\n7\n")
    << "FIELD section ends early"
    << "";
  // The seventh number is a word. The message has to quote it, so that a user can find the place
  // in the file.
  QTest::newRow("legacy, a word among the normals")
    << ".vtk" << QByteArray(legacyHead + triangle + "POINT_DATA 3\nNORMALS n float\n0 0 1 0 0 1 x 0 1\n")
    << "NORMALS section ends early (\"x\" where a number belongs)"
    << "";
  QTest::newRow("legacy, a point at NaN")
    << ".vtk" << QByteArray(legacyHead + "POINTS 3 float\nnan 0 0 1 0 0 0 1 0\n") << "not a finite number"
    << "";
  QTest::newRow("legacy, a point at infinity")
    << ".vtk" << QByteArray(legacyHead + "POINTS 3 float\n0 0 0 1 -inf 0 0 1 0\n") << "not a finite number"
    << "";
  QTest::newRow("legacy, an unknown section")
    << ".vtk" << QByteArray(legacyHead + triangle + "SURPRISE 3\n1 2 3\n") << "unknown keyword \"SURPRISE\""
    << "";
  // Two cells and eight numbers are announced, but the second triangle has only two ids, which
  // makes seven.
  QTest::newRow("legacy, cells of the classic layout cut short")
    << ".vtk"
    << QByteArray(
         "# vtk DataFile Version 4.2\nx\nASCII\nDATASET POLYDATA\n" + triangle + "POLYGONS 2 8\n3 0 1 2\n3 0 1\n")
    << "POLYGONS section is inconsistent (the cell data ends early)"
    << "";
  {
    // Binary sections: the reader goes on past the end of the file.
    const QByteArray binaryHead = "# vtk DataFile Version 5.1\nbinary\nBINARY\nDATASET POLYDATA\n";
    // Three points of three 4-byte floats are 36 bytes. All are zero, so the byte order plays no
    // part here.
    const QByteArray points = "POINTS 3 float\n" + QByteArray(36, '\0') + "\n";
    // Two 8-byte offsets, 0 and 3, with the highest byte first as legacy binary files store them.
    // The explicit length 8 is needed because the literal starts with zero bytes, at which a plain
    // conversion would stop.
    const QByteArray offsets = "POLYGONS 2 3\nOFFSETS vtktypeint64\n" + QByteArray(8, '\0') +
                               QByteArray("\0\0\0\0\0\0\0\3", 8) + "\nCONNECTIVITY vtktypeint64\n";
    QByteArray connectivity;
    // Each id is seven zero bytes and then the id itself, a big-endian 64-bit integer. The three
    // ids take 24 bytes.
    for (char id : { 0, 1, 2 })
    {
      connectivity += QByteArray(7, '\0') + QByteArray(1, id);
    }
    QTest::newRow("legacy binary") << ".vtk" << QByteArray(binaryHead + points + offsets + connectivity + "\n") << ""
                                   << "binary";
    // Twelve of the 24 bytes are kept, which is one and a half ids.
    QTest::newRow("legacy binary, cut inside the connectivity")
      << ".vtk" << QByteArray(binaryHead + points + offsets + connectivity.left(12))
      << "POLYGONS section is inconsistent (the connectivity ends early)"
      << "";
    // "POINTS 3 float" and its line end take 15 bytes, so cutting at 30 leaves 15 of the 36 bytes
    // of coordinates.
    QTest::newRow("legacy binary, cut inside the points")
      << ".vtk" << QByteArray(binaryHead + points.left(30)) << "POINTS section needs more data"
      << "";
    // Three float normals need 36 bytes and 20 follow. The line end before POINT_DATA separates
    // the keyword from the binary ids.
    QTest::newRow("legacy binary, normals cut")
      << ".vtk"
      << QByteArray(binaryHead + points + offsets + connectivity + "\nPOINT_DATA 3\nNORMALS Normals float\n" +
                    QByteArray(20, '\0'))
      << "NORMALS section needs more data"
      << "";
  }
  // What the toolkit's writer puts in a text file: field data with strings
  // and bits, component names and information keys.
  QTest::newRow("legacy with strings, bits and metadata")
    << ".vtk"
    << QByteArray(
         legacyHead + "FIELD FieldData 1\nnames 1 2 string\nhello%20world\nxx\n\n" + triangle +
         "POLYGONS 2 3\nOFFSETS vtktypeint64\n0 3\nCONNECTIVITY vtktypeint64\n0 1 2\n\n"
         "CELL_DATA 1\nFIELD FieldData 1\nbits 1 1 bit\n1\n\n"
         "POINT_DATA 3\nNORMALS Normals float\n0 0 1 0 0 1 0 0 1\nMETADATA\nCOMPONENT_NAMES\n\ny\n\n"
         "INFORMATION 2\nNAME UNITS_LABEL LOCATION vtkDataArray\nDATA mm\nNAME GUI_HIDE LOCATION vtkAbstractArray\n"
         "DATA 1\n\nFIELD FieldData 1\nlab 2 3 int\n3 3 3 3 3 3\nMETADATA\nCOMPONENT_NAMES\nfirst\n\n\n\n")
    << ""
    << "made here SPACE=LPS";

  // The header begins with "solid", the word that opens a text STL, and the file must still be
  // taken as binary.
  QTest::newRow("binary STL") << ".stl" << BinarySTL(2, 2) << ""
                              << "solid-less binary STL file";
  QTest::newRow("binary STL claiming more triangles")
    << ".stl" << BinarySTL(1000000, 2) << "triangle count needs more data"
    << "";
  // Forty bytes do not even cover the 84 bytes of header and triangle count.
  QTest::newRow("binary STL too short") << ".stl" << QByteArray(40, 'x') << "too short"
                                        << "";

  QTest::newRow("OBJ") << ".obj" << QByteArray("# SPACE=RAS\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n") << ""
                       << "# SPACE=RAS";
  // The length 11 is the 8 characters of the vertex line plus three zero bytes. Without it the
  // array would end at the first zero byte and the row would hold plain text.
  QTest::newRow("OBJ with zero bytes") << ".obj" << QByteArray("v 0 0 0\n\0\0\0", 11) << "not a text file"
                                       << "";
  // Covers forms that must stay accepted: a vertex with three extra numbers, index triples such as
  // 1/1/1, triples without a texture part, a line element, and negative indices. These count back
  // from the latest vertex, so with three vertices -3 is the first and -1 the last.
  QTest::newRow("OBJ with texture coordinates and normals")
    << ".obj"
    << QByteArray("v 0 0 0\nv 1 0 0\nv 0 1 0 0.5 0.5 0.5\nvt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\ng part\n"
                  "usemtl x\nf 1/1/1 2/2/1 3/3/1\nf -3//1 -2//1 -1//1\nl 1 2\n")
    << ""
    << "";
  QTest::newRow("OBJ vertex at NaN") << ".obj" << QByteArray("v 0 0 0\nv nan 0 0\nv 0 1 0\nf 1 2 3\n")
                                     << "\"v\" lines is not a finite number (line 2)"
                                     << "";
  // 1e39 is a valid double, but the largest float is about 3.4e38, so in single precision it would
  // become infinity.
  QTest::newRow("OBJ vertex beyond single precision")
    << ".obj" << QByteArray("v 0 0 0\nv 1e39 0 0\nv 0 1 0\nf 1 2 3\n") << "not a finite number"
    << "";
  // A number must be read to its end: "1.5.3" is not accepted as 1.5 with something left over.
  QTest::newRow("OBJ vertex with two decimal points")
    << ".obj" << QByteArray("v 0 0 0\nv 1.5.3 0 0\nv 0 1 0\nf 1 2 3\n") << "not a finite number"
    << "";
  QTest::newRow("OBJ vertex with two coordinates") << ".obj" << QByteArray("v 0 0\n") << "has 2 numbers (line 1)"
                                                   << "";
  // OBJ indices start at 1, so with three vertices 3 is the last valid one.
  QTest::newRow("OBJ face naming a missing vertex")
    << ".obj" << QByteArray("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n") << "does not exist (line 4)"
    << "";
  // The vertex indices are all good here. Only the normal index 2 is wrong, as there is a single
  // normal, so each part of a triple is checked against its own list.
  QTest::newRow("OBJ face naming a missing normal")
    << ".obj" << QByteArray("v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//2\n") << "does not exist"
    << "";
  // With two vertices -1 is the second and -2 the first, so -3 points before the start.
  QTest::newRow("OBJ face counting back too far")
    << ".obj" << QByteArray("v 0 0 0\nv 1 0 0\nf -1 -2 -3\n") << "does not exist"
    << "";

  // PlyHeader is a plain pointer, so the other operand has to be a QByteArray for + to join the
  // two. The rows below do the same.
  QTest::newRow("PLY") << ".ply" << QByteArray(PlyHeader + QByteArray("0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n")) << ""
                       << "comment 3D output. SPACE=RAS";
  // PLY indices start at 0, so with three vertices 2 is the last valid one.
  QTest::newRow("PLY face naming a missing vertex")
    << ".ply" << QByteArray(PlyHeader + QByteArray("0 0 0\n1 0 0\n0 1 0\n3 0 1 7\n")) << "vertex that does not exist"
    << "";
  QTest::newRow("PLY data shorter than its header")
    << ".ply" << QByteArray(PlyHeader + QByteArray("0 0 0\n1 0 0\n")) << "shorter than its header"
    << "";
  QTest::newRow("PLY with an unknown type")
    << ".ply" << QByteArray("ply\nformat ascii 1.0\nelement vertex 1\nproperty quad x\nend_header\n0\n")
    << "unknown type"
    << "";
  QTest::newRow("PLY without vertex coordinates")
    << ".ply" << QByteArray("ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nend_header\n0\n")
    << "no x, y and z"
    << "";
  QTest::newRow("PLY header not ended") << ".ply" << QByteArray("ply\nformat ascii 1.0\n") << "no complete PLY header"
                                        << "";
  // The face claims 200 indices, which fits its uchar count, but only three follow.
  QTest::newRow("PLY list longer than the file")
    << ".ply" << QByteArray(PlyHeader + QByteArray("0 0 0\n1 0 0\n0 1 0\n200 0 1 2\n")) << "shorter than its header"
    << "";

  const QByteArray xmlHead =
    "<?xml version=\"1.0\"?>\n<VTKFile type=\"PolyData\" version=\"1.0\" byte_order=\"LittleEndian\">\n";
  QTest::newRow("VTK XML poly data")
    << ".vtp"
    << QByteArray(xmlHead + "<PolyData><Piece NumberOfPoints=\"1\" NumberOfPolys=\"0\"><Points>"
                            "<DataArray type=\"Float32\" NumberOfComponents=\"3\" format=\"ascii\">0 0 0</DataArray>"
                            "</Points></Piece></PolyData></VTKFile>\n")
    << ""
    << "";
  QTest::newRow("VTK XML with an unknown element")
    << ".vtp" << QByteArray(xmlHead + "<PolyData><Piece><Sneaky/></Piece></PolyData></VTKFile>\n")
    << "unknown element \"Sneaky\""
    << "";
  QTest::newRow("VTK XML with an unknown array type")
    << ".vtp"
    << QByteArray(xmlHead + "<PolyData><Piece><Points><DataArray type=\"Float128\" format=\"ascii\"/></Points></Piece>"
                            "</PolyData></VTKFile>\n")
    << "unknown type"
    << "";
  // The count is written with an exponent and stands for 10^15 points in a file of a few hundred
  // bytes at most.
  QTest::newRow("VTK XML claiming a huge point count")
    << ".vtp" << QByteArray(xmlHead + "<PolyData><Piece NumberOfPoints=\"1e15\"></Piece></PolyData></VTKFile>\n")
    << "more than the file can hold"
    << "";
  // The content is the same kind of poly data as above. The refusal comes from the extension .vtu,
  // which asks for an unstructured grid.
  QTest::newRow("VTK XML of another type")
    << ".vtu" << QByteArray(xmlHead + "<PolyData><Piece></Piece></PolyData></VTKFile>\n") << "not a UnstructuredGrid"
    << "";
  // MOVIE.BYU: two triangles of four points in one part.
  const QByteArray byuHead = "1 4 2 6\n1 2\n";
  // The four counts in byuHead are parts, points, polygons and connectivity entries, and "1 2"
  // gives the first and last polygon of part 1.
  const QByteArray byuPoints = "0 0 0 1 0 0 1 1 0 0 1 0\n";
  // A negative id closes a polygon: "1 2 -3 1 3 -4" is the triangle 1, 2, 3 and then the triangle
  // 1, 3, 4, six entries in all.
  QTest::newRow("BYU") << ".g" << QByteArray(byuHead + byuPoints + "1 2 -3 1 3 -4\n") << ""
                       << "";
  QTest::newRow("BYU named .byu") << ".byu" << QByteArray(byuHead + byuPoints + "1 2 -3 1 3 -4\n") << ""
                                  << "";
  QTest::newRow("BYU polygon naming a missing point")
    << ".g" << QByteArray(byuHead + byuPoints + "1 2 -3 1 9 -4\n") << "names point 9 of 4"
    << "";
  // The last id is 4 instead of -4, so the second polygon never closes although all six entries
  // are there.
  QTest::newRow("BYU polygon left open") << ".g" << QByteArray(byuHead + byuPoints + "1 2 -3 1 3 4\n")
                                         << "does not close its 2 polygons"
                                         << "";
  // One polygon is stated, but the six entries contain two closing ids.
  QTest::newRow("BYU with more polygons than it states")
    << ".g" << QByteArray("1 4 1 6\n1 1\n" + byuPoints + "1 2 -3 1 3 -4\n") << "more than 1 polygons"
    << "";
  QTest::newRow("BYU counts beyond the file")
    << ".g" << QByteArray("1 40000000 2 6\n1 2\n0 0 0\n") << "need more data than the file holds"
    << "";
  // Part 1 claims polygons 1 to 3 while the file has two.
  QTest::newRow("BYU part outside the polygons")
    << ".g" << QByteArray("1 4 2 6\n1 3\n" + byuPoints + "1 2 -3 1 3 -4\n") << "part 1 names polygons"
    << "";
  QTest::newRow("BYU points cut short") << ".g" << QByteArray(byuHead + "0 0 0 1 0 0 1 1 x 0 1 0\n1 2 -3 1 3 -4\n")
                                        << "before all 4 points"
                                        << "";
  QTest::newRow("BYU without counts") << ".g" << QByteArray("MOVIE\n") << "four counts of a BYU file"
                                      << "";

  // AVS UCD: a tetrahedron and a triangle with node and cell data.
  const QByteArray ucdMesh = "# a comment\n4 2 1 1 0\n1 0 0 0\n2 1 0 0\n5 0 1 0\n7 0 0 1\n"
                             "1 1 tet 1 2 5 7\n2 1 tri 1 2 5\n";
  // The mesh above states 4 nodes, 2 cells, 1 value per node, 1 per cell and none for the model.
  // Its node ids are 1, 2, 5 and 7, so cells and data must be matched by id and not by position.
  // Each data block starts with its number of components and their sizes, then a line with label
  // and unit, then one line per node or cell.
  const QByteArray ucdData = "1 1\ntemperature, kelvin\n1 10\n2 20\n5 30\n7 40\n1 1\nmaterial, none\n1 3\n2 4\n";
  QTest::newRow("UCD") << ".ucd" << QByteArray(ucdMesh + ucdData) << ""
                       << "";
  QTest::newRow("UCD without data") << ".ucd"
                                    << QByteArray("4 1 0 0 0\n1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n"
                                                  "1 0 tet 1 2 3 4\n")
                                    << ""
                                    << "";
  // Only nodes 1 to 4 are given, and the cell names 9.
  QTest::newRow("UCD cell naming a missing node")
    << ".ucd" << QByteArray("4 1 0 0 0\n1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n1 0 tet 1 2 3 9\n")
    << "names a node the file does not have"
    << "";
  QTest::newRow("UCD cell of an unknown type")
    << ".ucd" << QByteArray("4 1 0 0 0\n1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n1 0 blob 1 2 3 4\n")
    << "unknown type \"blob\""
    << "";
  QTest::newRow("UCD node given twice") << ".ucd" << QByteArray("2 0 0 0 0\n1 0 0 0\n1 1 0 0\n")
                                        << "node 1 is given twice"
                                        << "";
  QTest::newRow("UCD counts beyond the file")
    << ".ucd" << QByteArray("90000000 1 0 0 0\n1 0 0 0\n") << "need more data than the file holds"
    << "";
  // The block announces one component of size 2, but the mesh header allows one value per node.
  QTest::newRow("UCD data sizes not adding up")
    << ".ucd" << QByteArray(ucdMesh + "1 2\ntemperature, kelvin\n1 10\n2 20\n5 30\n7 40\n") << "do not add up"
    << "";
  QTest::newRow("UCD data cut short") << ".ucd" << QByteArray(ucdMesh + "1 1\ntemperature, kelvin\n1 10\n2 20\n")
                                      << "before all its node data"
                                      << "";
  // The length 5 keeps the zero bytes in the middle, at which a plain conversion of the literal
  // would stop.
  QTest::newRow("UCD binary") << ".ucd" << QByteArray("\x07\0\0\0\x04", 5) << "binary UCD file"
                              << "";
  QTest::newRow("not a model extension") << ".txt" << QByteArray("x") << "not a model format"
                                         << "";
}

// Runs one row: writes the content to disk, checks it with a fresh checker, so that no result of
// an earlier row can linger, and compares verdict, message, marker and PLY mesh.
void vtkKSDLMeshFileCheckerTest::checkFile()
{
  QFETCH(QString, extension);
  QFETCH(QByteArray, content);
  QFETCH(QString, reason);
  QFETCH(QString, marker);
  const std::string file = WriteFile(this->Folder.filePath("mesh" + extension).toStdString(), content);
  vtkNew<vtkKSDLMeshFileChecker> checker;
  const bool accepted = checker->CheckFile(file, extension.toStdString());
  const QString error = QString::fromStdString(checker->GetErrorString());
  if (reason.isEmpty())
  {
    QVERIFY2(accepted, qPrintable(error));
    QVERIFY(error.isEmpty());
    // Trimming is needed for the binary STL, whose 80-byte header is padded with spaces.
    QCOMPARE(QString::fromStdString(checker->GetMarker()).trimmed(), marker);
  }
  else
  {
    QVERIFY(!accepted);
    QVERIFY2(error.contains(reason), qPrintable(error));
    // A refusal has to name the file as well as the reason.
    QVERIFY2(error.contains(QString::fromStdString(file)), qPrintable(error));
  }
  // The mesh is offered for an accepted PLY file only. For other formats, and for a refused PLY,
  // the pointer must be null.
  QCOMPARE(checker->GetPLYMesh() != nullptr, accepted && extension == ".ply");
}

void vtkKSDLMeshFileCheckerTest::quotedBytesAreText_data()
{
  QTest::addColumn<QString>("extension");
  QTest::addColumn<QByteArray>("content");
  // The limit on quoted text counts what the file holds, not what is printed: in the long row 30
  // letters and 10 escaped bytes make up the 40, although each escape prints as four characters.
  QTest::addColumn<QString>("quoted"); // how the message shows what the file holds

  const QByteArray legacyHead = "# vtk DataFile Version 5.1\nmade here\nASCII\nDATASET POLYDATA\n";
  // The bytes FF and FE never occur in UTF-8, so both must appear as escapes.
  QTest::newRow("PLY header line, invalid UTF-8")
    << ".ply" << QByteArray("ply\nformat ascii 1.0\nbad\xff\xfeline\nend_header\n") << "\"bad\\xFF\\xFEline\"";
  // C3 opens a two-byte sequence, but 28 is "(" and cannot continue it. Only C3 is escaped, and
  // the bracket stays readable.
  QTest::newRow("legacy keyword, a broken two-byte sequence")
    << ".vtk" << QByteArray(legacyHead + "POINTS 1 float\n0 0 0\nSUR\xc3\x28PRISE 3\n") << "\"SUR\\xC3(PRISE\"";
  // The quote inside the name gets a backslash, so it cannot be mistaken for the end of the quoted
  // text.
  QTest::newRow("UCD cell type, control bytes and a quote")
    << ".ucd" << QByteArray("4 1 0 0 0\n1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n1 0 b\"l\x01\x1b 1 2 3 4\n")
    << "\"b\\\"l\\x01\\x1B\"";
  // Forty characters at most are quoted, then "..." tells there was more.
  QTest::newRow("PLY header line, long") << ".ply"
                                         << QByteArray("ply\nformat ascii 1.0\n" + QByteArray(30, 'a') +
                                                       QByteArray(60, '\xe9') + "\nend_header\n")
                                         << "\"" + QString(30, 'a') + QString("\\xE9").repeated(10) + "\"...";
}

// Checks that bytes taken from a refused file reach the message only as printable escapes, so the
// message can be shown as text whatever the file holds.
void vtkKSDLMeshFileCheckerTest::quotedBytesAreText()
{
  QFETCH(QString, extension);
  QFETCH(QByteArray, content);
  QFETCH(QString, quoted);
  // The message names this path too, so the ASCII check below also covers the path of the
  // temporary folder.
  const std::string file = WriteFile(this->Folder.filePath("quoted" + extension).toStdString(), content);
  vtkNew<vtkKSDLMeshFileChecker> checker;
  QVERIFY(!checker->CheckFile(file, extension.toStdString()));
  const QByteArray error = QByteArray::fromStdString(checker->GetErrorString());
  // Valid UTF-8: decoding and encoding again gives the same bytes (an invalid
  // sequence comes back as a replacement character).
  QCOMPARE(QString::fromUtf8(error).toUtf8(), error);
  for (const char byte : error)
  {
    // Where plain char is signed, the byte FF would compare as -1 and pass, hence the cast.
    QVERIFY2(static_cast<unsigned char>(byte) < 0x80, error.constData());
  }
  QVERIFY2(error.contains(quoted.toLatin1()), error.constData());
}

// Parses from a string, without a file: four vertices with normals and colours, a triangle and a
// quad. The values picked below sit at different rows and columns, so a mixed-up property order
// would show.
void vtkKSDLMeshFileCheckerTest::plyParsed()
{
  const std::string content =
    std::string("ply\nformat ascii 1.0\nelement vertex 4\nproperty float x\nproperty float y\nproperty float z\n"
                "property float nx\nproperty float ny\nproperty float nz\nproperty uchar red\nproperty uchar green\n"
                "property uchar blue\nelement face 2\nproperty list uchar int vertex_indices\nend_header\n") +
    "0 0 0 0 0 1 255 0 0\n1 0 0 0 0 1 0 255 0\n0 1 0 0 0 1 0 0 255\n1 1 0 0 0 1 9 9 9\n3 0 1 2\n4 0 1 3 2\n";
  vtkNew<vtkPolyData> mesh;
  std::string marker, why;
  QVERIFY2(vtkKSDLMeshFileChecker::ParsePLY(content, marker, why, mesh), why.c_str());
  QCOMPARE(mesh->GetNumberOfPoints(), vtkIdType(4));
  QCOMPARE(mesh->GetNumberOfPolys(), vtkIdType(2));
  QCOMPARE(mesh->GetPoint(3)[0], 1.0);
  QVERIFY(mesh->GetPointData()->GetNormals());
  // The z component of the third vertex's normal.
  QCOMPARE(mesh->GetPointData()->GetNormals()->GetComponent(2, 2), 1.0);
  QVERIFY(mesh->GetPointData()->GetScalars());
  // Green of the second vertex, whose colour is 0 255 0.
  QCOMPARE(mesh->GetPointData()->GetScalars()->GetComponent(1, 1), 255.0);
  vtkNew<vtkIdList> ids;
  // Cell 1 is the quad 0 1 3 2, so its third id is 3. The order around the face must be kept, not
  // sorted.
  mesh->GetPolys()->GetCellAtId(1, ids);
  QCOMPARE(ids->GetNumberOfIds(), vtkIdType(4));
  QCOMPARE(ids->GetId(2), vtkIdType(3));
}

void vtkKSDLMeshFileCheckerTest::plyBinaryBigEndian()
{
  std::string content = "ply\nformat binary_big_endian 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                        "property float z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n";
  // Appends the bytes of the float from last to first, which turns the little-endian form in
  // memory into the big-endian one the header announces.
  auto bigFloat = [&content](float value) {
    unsigned char bytes[4];
    std::memcpy(bytes, &value, 4);
    for (int i = 3; i >= 0; --i)
    {
      content += static_cast<char>(bytes[i]);
    }
  };
  for (float v : { 0.f, 0.f, 0.f, 2.f, 0.f, 0.f, 0.f, 3.f, 0.f })
  {
    bigFloat(v);
  }
  // The number of indices is an uchar, a single byte, so it has no byte order.
  content += '\x03';
  for (int index : { 0, 1, 2 })
  {
    // Three zero bytes and then the index make a big-endian 32-bit integer. The length 3 keeps the
    // zeros in the string.
    content += std::string("\0\0\0", 3) + static_cast<char>(index);
  }
  vtkNew<vtkPolyData> mesh;
  std::string marker, why;
  QVERIFY2(vtkKSDLMeshFileChecker::ParsePLY(content, marker, why, mesh), why.c_str());
  QCOMPARE(mesh->GetPoint(1)[0], 2.0);
  QCOMPARE(mesh->GetPoint(2)[1], 3.0);
  QCOMPARE(mesh->GetNumberOfPolys(), vtkIdType(1));
  // Cut inside the face list: refused.
  vtkNew<vtkPolyData> cut;
  // Three bytes less leave one of the four bytes of the last index. The mesh is a new one, so
  // nothing parsed above can blur the result.
  QVERIFY(!vtkKSDLMeshFileChecker::ParsePLY(content.substr(0, content.size() - 3), marker, why, cut));
  QVERIFY2(why.find("shorter than its header") != std::string::npos, why.c_str());
}

void vtkKSDLMeshFileCheckerTest::plyBinaryTypes_data()
{
  QTest::addColumn<QString>("type");
  QTest::addColumn<double>("value");
  QTest::addColumn<bool>("bigEndian");
  // Lists the eight PLY scalar types, each under its old and its sized name. Several values fail
  // if the sign is misread: 250 as a signed byte would be -6, and 60000 as a signed short -5536.
  // 1e20 has no exact float, so the test rounds its expected value the same way.
  const struct
  {
    const char* Type;
    double Value;
  } rows[] = { { "char", -3 }, { "int8", 100 }, { "uchar", 250 }, { "uint8", 7 }, { "short", -300 }, { "int16", 12345 },
    { "ushort", 60000 }, { "uint16", 1 }, { "int", -70000 }, { "int32", 2000000000 }, { "uint", 4000000000.0 },
    { "uint32", 3 }, { "float", 1.5 }, { "float32", -0.25 }, { "double", -2.125 }, { "float64", 1e20 } };
  for (const auto& row : rows)
  {
    // Each type is tried in both byte orders, giving 32 rows.
    for (bool big : { false, true })
    {
      QTest::newRow(qPrintable(QString("%1, %2").arg(row.Type).arg(big ? "big-endian" : "little-endian")))
        << row.Type << row.Value << big;
    }
  }
}

void vtkKSDLMeshFileCheckerTest::plyBinaryTypes()
{
  // One vertex whose x has the row's type (y and z floats), and a face of
  // three indices of that type when it is an integer type (the count an
  // ushort): read in either byte order.
  QFETCH(QString, type);
  QFETCH(double, value);
  QFETCH(bool, bigEndian);
  const std::string name = type.toStdString();
  // Tells which types may serve as indices. For the floating-point ones the face list falls back
  // to int.
  const bool integer = name.find("float") == std::string::npos && name != "double";
  std::string content = std::string("ply\nformat ") + (bigEndian ? "binary_big_endian" : "binary_little_endian") +
                        " 1.0\nelement vertex 1\nproperty " + name +
                        " x\nproperty float y\nproperty float z\nelement face 1\nproperty list ushort " +
                        (integer ? name : std::string("int")) + " vertex_indices\nend_header\n";
  // Appends one value in the byte order the header names.
  auto put = [&content, bigEndian](const void* bytes, size_t size) {
    std::string value(static_cast<const char*>(bytes), size);
    const uint16_t one = 1;
    const bool littleHost = *reinterpret_cast<const unsigned char*>(&one) == 1;
    // The bytes are turned round when the order of the file differs from that of the host: a
    // big-endian file on a little-endian host (both true) or the reverse (both false).
    if (bigEndian == littleHost)
    {
      std::reverse(value.begin(), value.end());
    }
    content += value;
  };
  // Converts the value to the row's type first, so that exactly as many bytes are written as the
  // header promises for it.
  auto putAs = [&put, &name](double v) {
    if (name == "char" || name == "int8")
    {
      const int8_t x = static_cast<int8_t>(v);
      put(&x, 1);
    }
    else if (name == "uchar" || name == "uint8")
    {
      const uint8_t x = static_cast<uint8_t>(v);
      put(&x, 1);
    }
    else if (name == "short" || name == "int16")
    {
      const int16_t x = static_cast<int16_t>(v);
      put(&x, 2);
    }
    else if (name == "ushort" || name == "uint16")
    {
      const uint16_t x = static_cast<uint16_t>(v);
      put(&x, 2);
    }
    else if (name == "int" || name == "int32")
    {
      const int32_t x = static_cast<int32_t>(v);
      put(&x, 4);
    }
    else if (name == "uint" || name == "uint32")
    {
      const uint32_t x = static_cast<uint32_t>(v);
      put(&x, 4);
    }
    else if (name == "float" || name == "float32")
    {
      const float x = static_cast<float>(v);
      put(&x, 4);
    }
    else
    {
      // Only double and float64 get here, and v already is one.
      put(&v, 8);
    }
  };
  // From here on the order of the calls is the layout of the file: x, y, z, the count, then three
  // indices. It has to follow the header line by line.
  putAs(value);
  const float yz[2] = { 4.0f, -5.0f };
  put(&yz[0], 4);
  put(&yz[1], 4);
  const uint16_t count = 3;
  put(&count, 2);
  for (int i = 0; i < 3; ++i)
  {
    if (integer)
    {
      // The only vertex is number 0, so it is the one valid index.
      putAs(0);
    }
    else
    {
      const int32_t zero = 0;
      put(&zero, 4);
    }
  }
  vtkNew<vtkPolyData> mesh;
  std::string marker, why;
  QVERIFY2(vtkKSDLMeshFileChecker::ParsePLY(content, marker, why, mesh), why.c_str());
  QCOMPARE(mesh->GetNumberOfPoints(), vtkIdType(1));
  // Points are kept as floats.
  QCOMPARE(mesh->GetPoint(0)[0], static_cast<double>(static_cast<float>(value)));
  QCOMPARE(mesh->GetPoint(0)[1], 4.0);
  QCOMPARE(mesh->GetPoint(0)[2], -5.0);
  QCOMPARE(mesh->GetNumberOfPolys(), vtkIdType(1));

  // Indices of a floating-point type, or naming a vertex past the last,
  // are refused.
  vtkNew<vtkPolyData> refused;
  if (!integer)
  {
    // Only the type name in the header changes. An int and a float both take four bytes, so the
    // data still fits and the refusal can come from the type alone.
    std::string floatIndices = content;
    const std::string list = "property list ushort int vertex_indices";
    floatIndices.replace(floatIndices.find(list), list.size(), "property list ushort float vertex_indices");
    QVERIFY(!vtkKSDLMeshFileChecker::ParsePLY(floatIndices, marker, why, refused));
    QVERIFY2(why.find("not integers") != std::string::npos, why.c_str());
  }
  else
  {
    // The last index made 1 (its lowest byte, where the file's order puts it).
    std::string past = content;
    // Bytes per index, read from the type's name: 1 for the char types and those with an 8, 2 for
    // the short types and those with a 16, otherwise 4.
    const size_t size = name.find("char") != std::string::npos || name.find("8") != std::string::npos     ? 1
                        : name.find("short") != std::string::npos || name.find("16") != std::string::npos ? 2
                                                                                                          : 4;
    // In a big-endian file the lowest byte is the last of the file. In a little-endian one it is
    // the first byte of the last index, for int32 four bytes before the end. Index 1 is then one
    // past the only vertex.
    past[past.size() - (bigEndian ? 1 : size)] = '\x01';
    QVERIFY(!vtkKSDLMeshFileChecker::ParsePLY(past, marker, why, refused));
    QVERIFY2(why.find("does not exist") != std::string::npos, why.c_str());
  }
}

// Checks meshes built in memory, where no parser has looked at the cells: first poly data with a
// bad point id, then a grid with a bad cell type.
void vtkKSDLMeshFileCheckerTest::cellsAreValid()
{
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(0, 0, 0);
  points->InsertNextPoint(1, 0, 0);
  points->InsertNextPoint(0, 1, 0);
  vtkNew<vtkPolyData> poly;
  poly->SetPoints(points);
  vtkNew<vtkCellArray> polys;
  vtkIdType good[3] = { 0, 1, 2 };
  polys->InsertNextCell(3, good);
  poly->SetPolys(polys);
  std::string why;
  QVERIFY2(vtkKSDLMeshFileChecker::CellsAreValid(poly, why), why.c_str());
  vtkNew<vtkPolyData> damaged;
  damaged->SetPoints(points);
  vtkNew<vtkCellArray> badPolys;
  vtkIdType bad[3] = { 0, 1, 5 };
  // The good cell comes first, so the check has to look beyond it to find id 5 among three points.
  badPolys->InsertNextCell(3, good);
  badPolys->InsertNextCell(3, bad);
  damaged->SetPolys(badPolys);
  QVERIFY(!vtkKSDLMeshFileChecker::CellsAreValid(damaged, why));
  QVERIFY2(why.find("refer to points that do not exist") != std::string::npos, why.c_str());

  vtkNew<vtkUnstructuredGrid> grid;
  grid->SetPoints(points);
  grid->InsertNextCell(VTK_TRIANGLE, 3, good);
  QVERIFY2(vtkKSDLMeshFileChecker::CellsAreValid(grid, why), why.c_str());
  // Changes the type in the grid's own array and leaves the point ids valid, so the type is the
  // only thing that can be refused.
  grid->GetCellTypesArray()->SetValue(0, 250);
  QVERIFY(!vtkKSDLMeshFileChecker::CellsAreValid(grid, why));
  QVERIFY2(why.find("unknown cell type") != std::string::npos, why.c_str());
}

// Starts the tests with a QCoreApplication, so no display is needed. The moc output is included
// after it because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(vtkKSDLMeshFileCheckerTest)
#include "vtkKSDLMeshFileCheckerTest.moc"
