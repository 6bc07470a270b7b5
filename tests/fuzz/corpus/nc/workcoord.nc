(the work coordinate table: G54 = X100, G55 = X200)
%
G54 G00 X0
G55
G00 X0
G53 X10
G54 X0 Y5
%
