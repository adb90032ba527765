# Reads ImageMagick's txt: format ("X,Y: (R,G,B...") into x, y, r, g, b for
# the rule that follows, and names the colour classes the tests look for.
NR == 1 { next } # the format's header line
{
  split($1, position, /[,:]/)
  x = position[1] + 0
  y = position[2] + 0
  channels = $0
  sub(/^[^(]*\(/, "", channels)
  split(channels, c, ",")
  r = c[1] + 0
  g = c[2] + 0
  b = c[3] + 0
}
function is(colour) {
  if (colour == "green") return g > 150 && r < 100 && b < 100
  if (colour == "lit") return r + g + b > 60
  if (colour == "white") return r > 200 && g > 200 && b > 200
  if (colour == "black") return r + g + b == 0
  return 0
}
