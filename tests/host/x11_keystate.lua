-- The key state control in a real X11 window: Caps Lock pressed by another client (xdotool) reaches
-- Value within the poll, and a click on the control switches the lock the server shows (xset q).
local check = dofile(arg[0]:match("^(.*/)") .. "../scripts/support/check.lua")
check.eq(app.headless, false, "a display was given")
if not os.execute("command -v xdotool >/dev/null && command -v xset >/dev/null") then
  print("xdotool or xset missing: skipped")
  os.exit(77)
end

local function capsShown()
  local p = assert(io.popen("xset q"))
  local text = p:read("a")
  p:close()
  return text:match("Caps Lock:%s+(%a+)")
end
-- Pumps messages in real time until `done()` or `seconds` pass.
local function waitFor(done, seconds)
  for _ = 1, seconds * 20 do
    app.pump()
    if done() then return true end
    os.execute("sleep 0.05")
  end
  return done()
end

local f = app.form{name = "Keys", width = 3600, height = 1200}
local k = f:add("KVGKEY.KvgkeyCtrl.1", "Caps", {left = 0, top = 0, width = 1800, height = 450})
f:show()
app.pump()
check.eq(capsShown(), "off", "the server starts with Caps Lock off")
check.eq(k.Value, false, "and so does the control")

os.execute("xdotool key Caps_Lock")
check.eq(waitFor(function() return k.Value end, 4), true, "another client's Caps Lock reaches Value")
os.execute("xdotool key Caps_Lock")
check.eq(waitFor(function() return not k.Value end, 4), true, "and its release of the lock")

app.mouse(k, "click", 20, 10)
check.eq(waitFor(function() return capsShown() == "on" end, 2), true, "a click turns the server's Caps Lock on")
check.eq(waitFor(function() return k.Value end, 4), true, "Value follows the click")
k.Value = false
check.eq(waitFor(function() return capsShown() == "off" end, 2), true, "setting Value turns the lock off")
f:close()
