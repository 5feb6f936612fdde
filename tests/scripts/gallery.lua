-- The gallery as a user first sees it: product controls only, each with its label under it, nothing
-- overlapping, everything inside the window, and the code-behind making the controls move.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")
local root = arg[0]:match("^(.*/)tests/scripts/") or "../../"

app.setTime{year = 2026, month = 12, day = 12, hour = 14, min = 20, sec = 57}
local g = app.load(root .. "examples/gallery/gallery.frm")
g:show()

local labels, products = {}, {}
for _, c in ipairs(g:controls()) do
  local progId = tostring(c):match("%(([^()]*)%)$")
  check.eq(progId:find("^QTESTCTL") or progId:find("^QHOSTCTL"), nil, "a test control in the gallery: " .. tostring(c))
  -- A control without a Tag sits on a container control and shares its cell (checked below).
  if progId == "QLABEL.LabelCtrl.1" then labels[#labels + 1] = c elseif c.Tag ~= "" then products[#products + 1] = c end
end
check.eq(#products >= 2, true, "product controls on show")
check.eq(#labels, #products, "one label per product control")

-- Each product control has a label right under it, saying what its Tag says.
for _, c in ipairs(products) do
  check.eq(#c.Tag > 0, true, c.Name .. " has a Tag for its label")
  local found
  for _, l in ipairs(labels) do
    if l.Caption == c.Tag and l.Left == c.Left and l.Top >= c.Top + c.Height then found = l end
  end
  check.eq(found ~= nil, true, c.Name .. " has its label under it")
end

-- Nothing overlaps, and everything lies inside the client area.
local all = {}
for _, c in ipairs(g:controls()) do
  if c.Tag ~= "" or tostring(c):find("QLABEL", 1, true) then all[#all + 1] = c end
end
for i, a in ipairs(all) do
  check.eq(a.Left >= 0 and a.Top >= 0 and a.Left + a.Width <= g.ClientWidth and a.Top + a.Height <= g.ClientHeight,
           true, a.Name .. " inside the window")
  for j = i + 1, #all do
    local b = all[j]
    local apart = a.Left + a.Width <= b.Left or b.Left + b.Width <= a.Left or
                  a.Top + a.Height <= b.Top or b.Top + b.Height <= a.Top
    check.eq(apart, true, tostring(a) .. " and " .. tostring(b) .. " overlap")
  end
end

-- The controls move: the digital clock runs and puts the time into the caption as the minute turns;
-- the analog clock's alarm at second 0 flips its face.
local style = AnalogClock.Style
app.advance(1000)
local second = DigitalClock.Second
app.advance(3000)
check.eq(DigitalClock.Second ~= second, true, "the digital clock runs")
check.eq(g.caption, "Quillon controls at 14:21", "the caption follows the minute")
check.eq(AnalogClock.Style ~= style, true, "the alarm flipped the analog face")

-- The slider's knob dragged across turns the dial, which shows its value.
app.mouse(Pad, "down", 8, 8)
app.mouse(Pad, "move", 60, 8)
app.mouse(Pad, "up", 60, 8)
check.eq(Pad.XValue > 0, true, "the slider moved")
check.eq(Dial.Value, Pad.XValue, "the slider turned the dial")
check.eq(Dial.Caption, tostring(Pad.XValue), "the dial shows its value")

-- The language controls put string 1 of gallery.rc into the marquee, the user's name filled in; a
-- click on the marquee switches the language.
app.pump()
check.contains(Ticker.Caption, "Hello " .. (os.getenv("USER") or "you"), "the marquee localized in English")
check.eq(Shapes(0).Caption, "Star", "Shapes(0) localized")
check.eq(Shapes(1).Caption, "Diamond", "Shapes(1) localized")
Ticker_Click()
check.contains(Ticker.Caption, "Hallo ", "a click switched to German")
check.eq(Shapes(0).Caption, "Stern", "Shapes(0) in German")
check.eq(Shapes(1).Caption, "Raute", "Shapes(1), bound by its array key, in German")
-- A click on the diamond's middle reaches its handler with index 1 and switches back to English.
app.mouse(Shapes(1), "click", 48, 48)
check.eq(Shapes(1).Caption, "Diamond", "a click on a shape switched to English")
check.eq(g.caption, "Shapes(1) now reads Diamond", "the handler got the element's index")

-- The roll-up panel holds a clock that runs, and resting on that clock shows the extender's tip.
check.eq(PanelClock.Left, 120, "the clock keeps its place on the panel")
local tick = PanelClock.Second
app.advance(1000)
check.eq(PanelClock.Second ~= tick, true, "the clock on the panel runs")
app.mouse(PanelClock, "move", 20, 10)
app.advance(700)
local tipShown = false
for _, w in ipairs(app.windows()) do
  if w.class == "ZbTipPopup" then tipShown = true end
end
check.eq(tipShown, true, "the tip shows over the panel's clock")
check.contains(ClockTip.Caption, "roll the panel up", "the tip's caption set by SetCaption")
