# A FANUC-like controller reading the converted samples as rs274 does:
# every value in millimetres as written, rapids as straight lines, no start
# code. The memories hold fixtures/tool.tbl in millimetres: H1 is tool 1's
# length (0.511 in), D1 and D4 the radii of tools 1 and 4 (0.125 in and
# 1 in diameter).
DECIMAL POINT = NORMAL
G00MODE = LINE
MEMORY H1 = 12.9794
MEMORY D1 = 1.5875
MEMORY D4 = 12.7
